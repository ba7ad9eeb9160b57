/*
 * Runs delayed calls from a queue ordered by due time, then by scheduling order, and only while
 * advanceTo moves time forward. Each handle shares a state record with its queue entry. Cancelling
 * just marks that record, and the entry is discarded when it reaches the top of the queue.
 */
#include "runtime/core/Clock.h"

#include "runtime/core/Guard.h"
#include "runtime/core/Resets.h"

namespace rt {

void CallHandle::cancel() {
    if (state_) {
        state_->cancelled = true;
    }
}

bool CallHandle::pending() const {
    return state_ && !state_->cancelled && !state_->done;
}

Clock& Clock::main() {
    // Never destroyed: objects torn down at exit may still reach it.
    static Clock* clock = new Clock();
    return *clock;
}

CallHandle Clock::callLater(Millis delay, std::function<void()> fn) {
    auto state = make<CallHandle::State>();
    queue_.push(Entry{now_ + (delay < 0 ? 0 : delay), nextSeq_++, std::move(fn), state});
    return CallHandle(state);
}

void Clock::dropCancelled() {
    while (!queue_.empty() && queue_.top().state->cancelled) {
        queue_.pop();
    }
}

void Clock::advanceTo(Millis time) {
    for (;;) {
        dropCancelled();
        if (queue_.empty() || queue_.top().due > time) {
            break;
        }
        // Taken off the queue before it runs, because the callback may schedule more calls; a new
        // one due by `time` still runs in this same advance.
        Entry entry = queue_.top();
        queue_.pop();
        if (entry.due > now_) {
            now_ = entry.due;
        }
        // Set before the call, so a callback that checks its own handle finds it no longer
        // pending.
        entry.state->done = true;
        guarded(entry.fn);
    }
    if (time > now_) {
        now_ = time;
    }
}

Millis Clock::nextDue() {
    dropCancelled();
    return queue_.empty() ? -1 : queue_.top().due;
}

void Clock::reset() {
    queue_ = {};
    now_ = 0;
}

namespace {

const Resets reset{ResetStage::Runtime, [] { Clock::main().reset(); }};

}  // namespace

}  // namespace rt
