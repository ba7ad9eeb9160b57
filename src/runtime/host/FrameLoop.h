#pragma once
// The frame contract every host follows: poll input and completions, advance the clock and run
// what is due, step the tweens, run frame and render events, then draw and present.

#include <functional>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/display/Stage.h"

namespace rt {

class FrameLoop {
  public:
    explicit FrameLoop(Ref<Stage> stage, Clock& clock = Clock::main());

    Stage& stage() const { return *stage_; }
    Clock& clock() const { return clock_; }

    /// Work polled at the start of each frame (network completions, host input).
    void addPoller(std::function<void()> poll);
    /// Called to draw after the frame's events.
    void setDrawer(std::function<void()> draw) { draw_ = std::move(draw); }

    /// Runs one frame ending at `time`.
    void frame(Millis time);

  private:
    Ref<Stage> stage_;
    Clock& clock_;
    std::vector<std::function<void()>> pollers_;
    std::function<void()> draw_;
};

}  // namespace rt
