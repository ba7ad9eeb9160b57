#pragma once
// Test double of network reachability: the test says when the network comes and goes.

#include "runtime/net/Reachability.h"

namespace rt {

class FakeReachability : public IReachability {
  public:
    explicit FakeReachability(bool online = true) : detected_(online) {}

    bool isOnline() const override { return forced_ || detected_; }
    void setForcedOnline(bool forced) override { set(detected_, forced); }

    /// What the interfaces would say; raises `changed` when the answer changes.
    void setNetwork(bool online) { set(online, forced_); }

  private:
    void set(bool detected, bool forced) {
        const bool was = isOnline();
        detected_ = detected;
        forced_ = forced;
        if (isOnline() != was) {
            changed.dispatch(isOnline());
        }
    }

    bool detected_;
    bool forced_ = false;
};

}  // namespace rt
