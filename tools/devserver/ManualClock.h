#pragma once
// A clock that moves only when told: for tests and for running rounds faster than real time.

#include <atomic>

#include "Clock.h"

namespace devserver {

class ManualClock : public Clock {
  public:
    explicit ManualClock(std::int64_t startMs) : nowMs_(startMs) {}
    std::int64_t nowMs() const override { return nowMs_.load(); }
    void set(std::int64_t ms) { nowMs_.store(ms); }
    void advance(std::int64_t ms) { nowMs_.fetch_add(ms); }

  private:
    std::atomic<std::int64_t> nowMs_;
};

}  // namespace devserver
