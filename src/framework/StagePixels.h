#pragma once
// Places and moves on whole stage pixels. The compositor copies pictures and kept pixels
// straight into the frame only where they land one to one on whole pixels, so moves round
// where the position becomes stage pixels, computed as the compositor composes transforms
// (from the stage down), so that the product it reaches is exactly whole.

#include <optional>

#include "runtime/core/Geometry.h"
#include "runtime/core/Tween.h"
#include "runtime/display/DisplayObject.h"

class StagePixels {
  public:
    StagePixels() = delete;

    /// From `object`'s own coordinates to the stage's, composed from the stage down.
    static rt::Matrix toStage(const rt::DisplayObject& object);
    /// A v near (target - offset) / scale for which scale * v + offset is `target` exactly,
    /// preferring one whose product is exactly target - offset; none when no v near it is.
    static std::optional<double> exact(double scale, double offset, double target);
    /// exact(), else the plain quotient.
    static double solve(double scale, double offset, double target);
    /// The v for which scale * v + offset is exactly the whole number nearest to what `v`
    /// gives, or the next nearest that some v gives exactly.
    static double nearestWhole(double scale, double offset, double v);

    /// The x nearest `x` at which `object`'s origin lies on a whole stage pixel; `x` itself
    /// where its parent turns or has no scale.
    static double wholeX(const rt::DisplayObject& object, double x);
    static double wholeY(const rt::DisplayObject& object, double y);

    /// The width nearest `width` at which something drawn from `object`'s origin ends on a
    /// whole stage pixel; `width` itself where the object turns.
    static double wholeWidth(const rt::DisplayObject& object, double width);

    /// A tween of `object`'s x (y) to `to` that lands on whole stage pixels at every step and
    /// on `to` itself at the end.
    static rt::TweenProperty x(rt::DisplayObject& object, double to);
    static rt::TweenProperty y(rt::DisplayObject& object, double to);
};
