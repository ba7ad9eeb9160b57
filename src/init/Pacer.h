#pragma once
// Chooses the clock time of each headless frame. Paced, the clock follows the wall clock: a
// frame waits for its slot and then runs at the wall clock's time. Fast, frames run at once,
// one slot after another, except while `busy` says the game waits on the network, when they
// are paced again so that replies come in the game time they would take. A time scale N makes
// paced clock time run N times faster than the wall clock.

#include <algorithm>
#include <functional>

#include "runtime/core/Clock.h"

class Pacer {
  public:
    /// Milliseconds of a monotonic wall clock.
    using WallClock = std::function<rt::Millis()>;
    using Sleeper = std::function<void(rt::Millis)>;

    /// The steady clock and a real sleep.
    static WallClock steadyClock();
    static Sleeper threadSleep();

    Pacer(WallClock wall, Sleeper sleep) : wall_(std::move(wall)), sleep_(std::move(sleep)) {}

    /// Frames no longer wait for the wall clock while `busy` is false (an empty `busy` is
    /// never busy).
    void setFast(std::function<bool()> busy);
    bool fast() const { return fast_; }
    /// Paced clock time runs `scale` times faster than the wall clock (1 or more).
    void setTimeScale(int scale) { scale_ = std::max(scale, 1); }
    int timeScale() const { return scale_; }

    /// The time of the next frame, given the clock's time now and the next frame slot after
    /// it; waits on the wall clock first when paced.
    rt::Millis frameTime(rt::Millis now, rt::Millis slot);

  private:
    WallClock wall_;
    Sleeper sleep_;
    bool fast_ = false;
    int scale_ = 1;
    std::function<bool()> busy_;
    bool anchored_ = false;
    rt::Millis wallAnchor_ = 0;
    rt::Millis clockAnchor_ = 0;
};
