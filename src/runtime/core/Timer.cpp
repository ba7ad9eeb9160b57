/*
 * Runs the timer as a chain of single delayed calls, where each tick books the next.
 */
#include "runtime/core/Timer.h"

namespace rt {

void Timer::start() {
    if (running_) {
        return;
    }
    running_ = true;
    schedule();
}

void Timer::stop() {
    running_ = false;
    pending_.cancel();
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::schedule() {
    // The booked call holds the timer weakly, so it does not keep an otherwise released timer
    // alive.
    WeakRef<Timer> self(this);
    pending_ = clock_.callLater(delay_, [self] {
        if (auto timer = self.lock()) {
            timer->tick();
        }
    });
}

void Timer::tick() {
    Ref<Timer> keep(this);
    ++currentCount_;
    bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    if (!last) {
        // Booked before the listeners run, so a stop() from one of them cancels it.
        schedule();
    } else {
        running_ = false;
    }
    TimerEvent tickEvent(TimerEvent::TIMER);
    dispatchEvent(tickEvent);
    // A listener that restarted the timer during the last tick suppresses the completion event.
    if (last && !running_) {
        TimerEvent done(TimerEvent::TIMER_COMPLETE);
        dispatchEvent(done);
    }
}

}  // namespace rt
