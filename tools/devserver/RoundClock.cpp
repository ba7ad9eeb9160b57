/*
 * Compares the next scheduled event with the clock on each poll and fires events until the next
 * one lies ahead. A delay of more than one round length goes to skipTo(), which moves the timeline
 * to the present and reports the rounds passed over.
 */
#include "RoundClock.h"

#include <algorithm>

#include "GameRules.h"

namespace devserver {

RoundClock::RoundClock(const Clock& clock, Handlers handlers)
    : clock_(clock),
      handlers_(std::move(handlers)),
      next_(RoundSchedule::firstFrom(clock.nowMs())) {}

int RoundClock::poll() {
    int fired = 0;
    // The clock is read again after each event, since handlers take time.
    for (std::int64_t now = clock_.nowMs(); next_.atMs <= now; now = clock_.nowMs()) {
        if (now - next_.atMs > rules::kRoundMs) {
            skipTo(now);
            continue;
        }
        const RoundEvent event = next_;
        // Moved on before the handler runs, so a handler that polls again does not get the same
        // event.
        next_ = RoundSchedule::after(event);
        ++fired;
        if (handlers_.due) {
            handlers_.due(event);
        }
    }
    return fired;
}

void RoundClock::skipTo(std::int64_t nowMs) {
    // The first round whose results have not come yet.
    const std::int64_t from = next_.step == RoundStep::End ? next_.roundId + 1 : next_.roundId;
    next_ = RoundSchedule::firstFrom(nowMs);
    // The present round still gets its results, unless they are already past.
    const std::int64_t until = next_.step == RoundStep::End ? next_.roundId : next_.roundId - 1;
    // A jump from round 10 into the middle of round 100 gives `until` 99 and reports rounds 70 to
    // 99.
    for (std::int64_t roundId = std::max(from, until - kMaxMissedRounds + 1); roundId <= until;
         ++roundId) {
        if (handlers_.missed) {
            handlers_.missed(roundId);
        }
    }
}

}  // namespace devserver
