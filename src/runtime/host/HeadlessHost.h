#pragma once
// A host without a window: a stage of a given pixel size on the process clock, stepped by hand
// in frames of 1000/60 ms, with entry points to inject pointer and key input. It draws through
// the same compositor as the window, so tests can take screenshots.

#include <string>

#include "runtime/host/FrameLoop.h"
#include "runtime/render/Compositor.h"

namespace rt {

class HeadlessHost {
  public:
    HeadlessHost(int width, int height, Clock& clock = Clock::main());

    Stage& stage() const { return loop_.stage(); }
    Ref<Stage> stageRef() const { return Ref<Stage>(&loop_.stage()); }
    FrameLoop& loop() { return loop_; }

    /// Runs frames until `ms` more milliseconds have passed (at least one frame).
    void step(Millis ms);
    /// Frames run so far.
    long frames() const { return frames_; }

    // Input happens at the clock's time.
    void press(double x, double y) { stage().pointerDown(x, y, loop_.clock().now()); }
    void move(double x, double y) { stage().pointerMove(x, y, loop_.clock().now()); }
    void release(double x, double y) { stage().pointerUp(x, y, loop_.clock().now()); }
    void tap(double x, double y);
    bool key(std::uint32_t keyCode);
    void type(const std::string& utf8) { stage().textInput(utf8); }

    /// The stage as drawn now (drawn first when anything changed).
    const BitmapData& render();
    Compositor& compositor() { return compositor_; }
    /// Writes the stage as drawn now to a PNG file; false when it cannot be written.
    bool screenshot(const std::string& path);

  private:
    FrameLoop loop_;
    Compositor compositor_;
    long frames_ = 0;
    Millis start_;
};

}  // namespace rt
