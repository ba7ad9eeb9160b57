#pragma once
// The loading overlay's state as its users leave it; each hide is also logged as "hide" when
// the test shares a log.

#include <functional>
#include <string>
#include <vector>

#include "framework/ILoading.h"
#include "runtime/display/Sprite.h"

namespace test_support {

class FakeLoading : public rt::Sprite, public ILoading {
  public:
    explicit FakeLoading(std::vector<std::string>* log = nullptr) : log_(log) {}

    bool shown = false;
    int position = -1;
    std::string text;
    int hides = 0;

    ILoading& show(bool, int at, bool) override {
        shown = true;
        position = at;
        return *this;
    }
    void hide() override {
        shown = false;
        text.clear();
        ++hides;
        if (log_) {
            log_->push_back("hide");
        }
    }
    void setText(const std::string& info, const std::string& sufix) override {
        text = info + sufix;
    }
    rt::Registration setCallback(int, std::function<void()>) override { return {}; }
    void setTopbar(bool) override {}

  private:
    std::vector<std::string>* log_;
};

}  // namespace test_support
