#pragma once
// Makes FakeRtmpConnections for code that creates a connection per attempt, and keeps track
// of each one it made, so a test can script the newest and see which were dropped.

#include <memory>
#include <stdexcept>
#include <vector>

#include "support/FakeRtmpConnection.h"

namespace rt {

class FakeRtmpConnectionFactory {
  public:
    RtmpConnectionFactory factory() {
        return [this] {
            auto connection = make<FakeRtmpConnection>();
            made_.emplace_back(connection);
            return Ref<IRtmpConnection>(std::move(connection));
        };
    }

    std::size_t count() const { return made_.size(); }
    /// The `index`-th connection made; throws std::logic_error when it was destroyed.
    FakeRtmpConnection& at(std::size_t index) const {
        if (index >= made_.size() || made_[index].expired()) {
            throw std::logic_error("FakeRtmpConnectionFactory: no such live connection");
        }
        return *made_[index].get();
    }
    FakeRtmpConnection& last() const { return at(made_.size() - 1); }
    bool destroyed(std::size_t index) const { return made_.at(index).expired(); }

  private:
    std::vector<WeakRef<FakeRtmpConnection>> made_;
};

}  // namespace rt
