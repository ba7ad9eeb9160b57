#pragma once
// Runs the round timeline on the server's clock: each poll hands over the events that have
// come due, in order. A clock that jumped past whole rounds (a suspended machine, a test that
// sets the time) does not replay them: the rounds left without results are reported as missed
// and the timeline goes on from the present.

#include <cstdint>
#include <functional>

#include "Clock.h"
#include "RoundSchedule.h"

namespace devserver {

class RoundClock {
  public:
    /// At most this many missed rounds are reported after a jump; older ones had no players.
    static constexpr int kMaxMissedRounds = 30;

    struct Handlers {
        std::function<void(const RoundEvent&)> due;
        /// A round whose results never came due because the clock jumped past it.
        std::function<void(std::int64_t roundId)> missed;
    };

    /// Starts with the first event at or after the clock's present.
    RoundClock(const Clock& clock, Handlers handlers);

    /// Hands over every event due by now; returns how many.
    int poll();
    /// When the next event comes due.
    std::int64_t nextDueMs() const { return next_.atMs; }

  private:
    void skipTo(std::int64_t nowMs);

    const Clock& clock_;
    Handlers handlers_;
    RoundEvent next_;
};

}  // namespace devserver
