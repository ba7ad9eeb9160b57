#pragma once
// The navigator as a screen or the model sees it: it keeps every move; the screen on show is
// whatever the test says, or the last move's target when it follows its moves.

#include <string>
#include <utility>
#include <vector>

#include "model/SectionNavigator.h"

namespace test_support {

class StubNavigator : public SectionNavigator {
  public:
    explicit StubNavigator(std::string at = "", bool followsMoves = false)
        : path(std::move(at)), followsMoves_(followsMoves) {}

    std::string path;
    std::vector<std::pair<std::string, std::string>> moves;

    std::string currentPath() const override { return path; }
    void gotoSection(const std::string& to, const std::string& direction) override {
        moves.emplace_back(to, direction);
        if (followsMoves_) {
            path = to;
        }
    }

  private:
    bool followsMoves_;
};

}  // namespace test_support
