/*
 * Checks in which order and at what time scheduled calls and timer ticks run. Each test makes its
 * own Clock, schedules calls or starts a Timer on it, then moves time with advanceBy, which runs
 * what is due before it returns. Inside a callback now() is the due time of that call, not the end
 * of the step, so the recorded stamps are exact. Callbacks capture locals by reference, so these
 * have to live until the clock has been advanced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/Timer.h"

namespace rt {
namespace {

TEST(Clock, RunsDueCallsInTimeOrderWithTiesInScheduleOrder) {
    Clock clock;
    std::vector<std::string> log;
    clock.callLater(30, [&] { log.push_back("30@" + std::to_string(clock.now())); });
    clock.callLater(10, [&] { log.push_back("10a@" + std::to_string(clock.now())); });
    clock.callLater(10, [&] { log.push_back("10b@" + std::to_string(clock.now())); });
    clock.advanceBy(100);
    EXPECT_EQ(log, (std::vector<std::string>{"10a@10", "10b@10", "30@30"}));
    EXPECT_EQ(clock.now(), 100);
}

TEST(Clock, CallbacksMayScheduleAndCancelOthersAndThemselves) {
    Clock clock;
    std::vector<std::string> log;
    CallHandle victim = clock.callLater(20, [&] { log.push_back("victim"); });
    clock.callLater(10, [&] {
        log.push_back("first");
        victim.cancel();
        // A zero delay set at 10 is due at 10, so it runs in the same advance and ahead of the
        // call due at 15.
        clock.callLater(0, [&] { log.push_back("chained@" + std::to_string(clock.now())); });
    });
    // Declared first because the callback captures it by reference; it is filled in before the
    // clock runs the call.
    CallHandle self;
    self = clock.callLater(15, [&] {
        self.cancel();  // cancelling a running call is harmless
        log.push_back("self");
    });
    clock.advanceBy(50);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "chained@10", "self"}));
    EXPECT_FALSE(victim.pending());
    EXPECT_EQ(clock.nextDue(), -1);
}

TEST(Clock, AScopedCallIsCancelledWhenItGoesOrIsGivenAnother) {
    Clock clock;
    std::vector<std::string> log;
    ScopedCall kept = clock.callLater(10, [&] { log.push_back("replaced"); });
    kept = clock.callLater(20, [&] { log.push_back("kept@" + std::to_string(clock.now())); });
    {
        ScopedCall gone = clock.callLater(5, [&] { log.push_back("gone"); });
        // The move hands the call over, and the end of this block cancels it before the clock
        // reaches 5.
        ScopedCall moved = std::move(gone);
        EXPECT_FALSE(gone.pending());
        EXPECT_TRUE(moved.pending());
    }
    clock.advanceBy(50);
    EXPECT_EQ(log, (std::vector<std::string>{"kept@20"}));
    EXPECT_FALSE(kept.pending());
}

struct TimerLog {
    std::vector<std::string> entries;
    Clock* clock;
    void onTick(TimerEvent&) { entries.push_back("tick@" + std::to_string(clock->now())); }
    void onDone(TimerEvent&) { entries.push_back("done@" + std::to_string(clock->now())); }
};

TEST(Timer, TicksRepeatCountTimesThenCompletes) {
    Clock clock;
    TimerLog log{{}, &clock};
    auto timer = make<Timer>(100, 3, clock);
    timer->addEventListener(TimerEvent::TIMER, &log, &TimerLog::onTick);
    timer->addEventListener(TimerEvent::TIMER_COMPLETE, &log, &TimerLog::onDone);
    timer->start();
    clock.advanceBy(1000);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"tick@100", "tick@200", "tick@300", "done@300"}));
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(timer->currentCount(), 3);
}

TEST(Timer, StartingARunningTimerKeepsItsPhaseAndResetStartsOver) {
    Clock clock;
    TimerLog log{{}, &clock};
    auto timer = make<Timer>(100, 0, clock);
    timer->addEventListener(TimerEvent::TIMER, &log, &TimerLog::onTick);
    timer->start();
    clock.advanceBy(50);
    timer->start();
    // 110 ms in total: the tick stays at 100, where a restarted phase would have put it at 150.
    // After the reset at 110 the next one comes at 210.
    clock.advanceBy(60);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"tick@100"}));
    timer->reset();
    EXPECT_EQ(timer->currentCount(), 0);
    timer->start();
    clock.advanceBy(100);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"tick@100", "tick@210"}));
}

TEST(Timer, StopFromInsideItsOwnTickEndsIt) {
    Clock clock;
    auto timer = make<Timer>(10, 0, clock);
    int ticks = 0;
    timer->addListener(TimerEvent::TIMER, [&](Event&) {
        if (++ticks == 2) {
            // Happens at 20; without it the 100 ms would give ten ticks.
            timer->stop();
        }
    });
    timer->start();
    clock.advanceBy(100);
    EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace rt
