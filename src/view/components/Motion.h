#pragma once
// Short forms of the tweens the shared widgets run: fades, moves and width changes of one
// display object, keyed by that object so killing its tweens stops them all. Moves land on
// whole stage pixels at every step (see StagePixels), so what moves is copied, not resampled.

#include <functional>

#include "runtime/core/Tween.h"
#include "runtime/display/DisplayObject.h"

class Box;

class Motion {
  public:
    Motion() = delete;

    static rt::TweenHandle alpha(rt::DisplayObject& target, double to, double seconds,
                                 rt::TweenOptions options = {});
    static rt::TweenHandle x(rt::DisplayObject& target, double to, double seconds,
                             rt::TweenOptions options = {});
    static rt::TweenHandle y(rt::DisplayObject& target, double to, double seconds,
                             rt::TweenOptions options = {});
    /// The box's own width (not its scale).
    static rt::TweenHandle width(Box& target, double to, double seconds,
                                 rt::TweenOptions options = {});
    /// The box's own width, its moving edge on whole stage pixels at every step and on `to`
    /// at the end: a mask or band that uncovers the screen.
    static rt::TweenHandle reveal(Box& target, double to, double seconds,
                                  rt::TweenOptions options = {});

    /// Cancels every tween of `target` without completing it.
    static void kill(const rt::DisplayObject& target);
};
