#pragma once
// What a scripted run drives: a host's stage, its frames and its screenshots, whether the
// host is the headless one or the window.

#include <string>

#include "runtime/core/Clock.h"
#include "runtime/display/Stage.h"

class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;

    virtual rt::Stage& stage() = 0;
    /// The game clock's time.
    virtual rt::Millis now() const = 0;
    /// Runs one frame, ending no later than `notAfter` on the game clock.
    virtual void frame(rt::Millis notAfter) = 0;
    /// The run is over: the application asked to exit, or the window was closed.
    virtual bool ended() const = 0;
    /// Writes the stage as drawn now to a PNG file; false when it cannot be written.
    virtual bool screenshot(const std::string& path) = 0;
    /// Names the frames that follow in the frame log, where the target keeps one.
    virtual void mark(const std::string& /*name*/) {}
};
