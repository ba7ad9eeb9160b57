#pragma once
// The one clock of the process: milliseconds that only the host (or a test) advances.
// Delayed calls, timers, tweens and frames all run from it, so tests drive time by hand.

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <utility>
#include <vector>

#include "runtime/core/RefCounted.h"

namespace rt {

using Millis = std::int64_t;

class Clock;

/// Handle of a delayed call; cancelling an already run or cancelled call does nothing.
class CallHandle {
  public:
    CallHandle() = default;
    void cancel();
    bool pending() const;

  private:
    friend class Clock;
    struct State : RefCounted {
        bool cancelled = false;
        bool done = false;
    };
    explicit CallHandle(Ref<State> state) : state_(std::move(state)) {}
    Ref<State> state_;
};

/// A delayed call that is cancelled when this object goes or is given another call: owners keep
/// their calls in these, so no call of theirs runs once they are gone.
class ScopedCall {
  public:
    ScopedCall() = default;
    ScopedCall(CallHandle call) : call_(std::move(call)) {}
    ScopedCall(ScopedCall&& other) noexcept : call_(std::exchange(other.call_, {})) {}
    ScopedCall& operator=(ScopedCall&& other) noexcept {
        if (this != &other) {
            cancel();
            call_ = std::exchange(other.call_, {});
        }
        return *this;
    }
    ScopedCall(const ScopedCall&) = delete;
    ScopedCall& operator=(const ScopedCall&) = delete;
    ~ScopedCall() { cancel(); }

    void cancel() { call_.cancel(); }
    bool pending() const { return call_.pending(); }

  private:
    CallHandle call_;
};

class Clock {
  public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    /// The process-wide clock every runtime and game object schedules on.
    static Clock& main();

    Millis now() const { return now_; }

    /// Runs `fn` once, `delay` ms from now (a negative delay counts as 0).
    CallHandle callLater(Millis delay, std::function<void()> fn);

    /// Moves time forward to `time`, running every call due on the way in time order (calls
    /// due at the same millisecond run in the order they were scheduled). While a call runs,
    /// now() reads its due time, so a callback sees exact times even after a long step.
    void advanceTo(Millis time);
    void advanceBy(Millis delta) { advanceTo(now_ + delta); }

    /// Due time of the earliest pending call, or -1 when none is pending.
    Millis nextDue();

    /// Drops every pending call and sets the time back to 0 (tests).
    void reset();

  private:
    struct Entry {
        Millis due;
        std::uint64_t seq;
        std::function<void()> fn;
        Ref<CallHandle::State> state;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    void dropCancelled();

    Millis now_ = 0;
    std::uint64_t nextSeq_ = 0;
    std::priority_queue<Entry, std::vector<Entry>, Later> queue_;
};

}  // namespace rt
