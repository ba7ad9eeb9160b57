/*
 * Builds tweens from a getter, a setter and an end value, and hands them to the main tweener
 * through one helper that passes the animated object as both target and key. That shared key is
 * what kill() looks up, so a tween started elsewhere under the same object is cancelled too. The
 * closures here refer to the target without owning it.
 */
#include "view/components/Motion.h"

#include "framework/Box.h"
#include "framework/StagePixels.h"

namespace {

rt::TweenHandle run(rt::DisplayObject& target, double seconds, rt::TweenProperty property,
                    rt::TweenOptions options) {
    return rt::Tweener::main().to(&target, seconds, {std::move(property)}, std::move(options),
                                  &target);
}

}  // namespace

rt::TweenHandle Motion::alpha(rt::DisplayObject& target, double to, double seconds,
                              rt::TweenOptions options) {
    return run(
        target, seconds,
        {[&target] { return target.alpha(); }, [&target](double v) { target.setAlpha(v); }, to},
        std::move(options));
}

rt::TweenHandle Motion::x(rt::DisplayObject& target, double to, double seconds,
                          rt::TweenOptions options) {
    return run(target, seconds, StagePixels::x(target, to), std::move(options));
}

rt::TweenHandle Motion::y(rt::DisplayObject& target, double to, double seconds,
                          rt::TweenOptions options) {
    return run(target, seconds, StagePixels::y(target, to), std::move(options));
}

rt::TweenHandle Motion::width(Box& target, double to, double seconds, rt::TweenOptions options) {
    return run(
        target, seconds,
        {[&target] { return target.width(); }, [&target](double v) { target.setWidth(v); }, to},
        std::move(options));
}

rt::TweenHandle Motion::reveal(Box& target, double to, double seconds, rt::TweenOptions options) {
    return run(target, seconds,
               {[&target] { return target.width(); },
                [&target, to](double v) {
                    // A step equal to `to` skips the rounding, so a fractional end width is kept
                    // as given; the other steps go through wholeWidth().
                    target.setWidth(v == to ? to : StagePixels::wholeWidth(target, v));
                },
                to},
               std::move(options));
}

void Motion::kill(const rt::DisplayObject& target) {
    rt::Tweener::main().killTweensOf(&target);
}
