#pragma once
// A repeating timer on the process clock: `delay` ms between ticks, `repeatCount` ticks
// (0 = unlimited), "timer" on each tick and "timerComplete" after the last.

#include "runtime/core/Clock.h"
#include "runtime/core/EventDispatcher.h"

namespace rt {

class TimerEvent : public Event {
  public:
    static inline const std::string TIMER = "timer";
    static inline const std::string TIMER_COMPLETE = "timerComplete";
    using Event::Event;
    std::unique_ptr<Event> clone() const override { return std::make_unique<TimerEvent>(*this); }
};

class Timer : public EventDispatcher {
  public:
    explicit Timer(Millis delay, int repeatCount = 0, Clock& clock = Clock::main())
        : clock_(clock), delay_(delay), repeatCount_(repeatCount) {}
    /// Starting a running timer does nothing, so its phase is kept.
    void start();
    void stop();
    /// Stops and sets the count back to 0.
    void reset();

    bool running() const { return running_; }
    int currentCount() const { return currentCount_; }
    Millis delay() const { return delay_; }
    void setDelay(Millis delay) { delay_ = delay; }
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int count) { repeatCount_ = count; }

  private:
    void schedule();
    void tick();

    Clock& clock_;
    Millis delay_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    ScopedCall pending_;
};

}  // namespace rt
