/*
 * Stacks three shapes: a fixed ring, the green arc redrawn at every tick, and a white disc on top
 * that covers the arc's middle. animate sets the target and starts the timer after the delay; each
 * tick moves currAng_ and redraws, and the timer stops itself once ang_ is reached. drawSlice does
 * the geometry and keeps no state.
 */
#include "view/components/AnimatedDonut.h"

#include <cmath>
#include <numbers>

#include "framework/Colors.h"
#include "framework/Device.h"

namespace {

constexpr double SEGMENT_DEGREES = 45;
constexpr int FINISH_DISTANCE = 4;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

}  // namespace

AnimatedDonut::AnimatedDonut(const PointM& pos)
    : radiusE_(static_cast<int>(pos.width / 2)),
      radiusI_(static_cast<int>(pos.width / 2 - radiusE_ / 5.0 * Device::f)),
      cx_(pos.x + radiusE_),
      cy_(pos.y + radiusE_),
      timer_(rt::make<rt::Timer>(TICK_MS)),
      ring_(rt::make<rt::Shape>()),
      arc_(rt::make<rt::Shape>()),
      centre_(rt::make<rt::Shape>()) {
    auto& ring = ring_->graphics();
    ring.beginFill(Colors::darkBlue);
    ring.drawCircle(cx_, cy_, radiusE_ - 1);
    ring.drawCircle(cx_, cy_, radiusI_);
    ring.endFill();

    auto& centre = centre_->graphics();
    centre.beginFill(Colors::white);
    centre.drawCircle(cx_, cy_, radiusI_ + 1);
    centre.endFill();

    addChild(ring_);
    addChild(arc_);
    addChild(centre_);
    timer_->addEventListener(rt::TimerEvent::TIMER, this, &AnimatedDonut::onTick);
}

void AnimatedDonut::animate(int toAngle, int fromAngle, double delay) {
    ang_ = toAngle;
    if (fromAngle > 0) {
        currAng_ = fromAngle;
    }
    // Drops a start still waiting from an earlier call; a timer already running is left alone and
    // heads for the new target at once.
    start_.cancel();
    start_ = rt::Clock::main().callLater(static_cast<rt::Millis>(std::llround(delay * 1000)),
                                         [self = rt::WeakRef<AnimatedDonut>(this)] {
                                             if (auto donut = self.lock()) {
                                                 donut->timer_->start();
                                             }
                                         });
}

// A timer still running stops at its next tick, since 0 already passes the finish test.
void AnimatedDonut::reset() {
    ang_ = 0;
    currAng_ = 0;
    arc_->graphics().clear();
}

void AnimatedDonut::onTick(rt::TimerEvent&) {
    currAng_ = static_cast<int>(currAng_ + (ang_ - currAng_) / 4.0);
    // The cut to int stalls the steps within 3 degrees of the target (for 100, 97 + 0.75 is still
    // 97), so the last 4 are jumped. A target below the current angle also passes here and is
    // reached in one tick.
    if (currAng_ >= ang_ - FINISH_DISTANCE) {
        currAng_ = ang_;
        timer_->stop();
    }
    drawArc();
}

void AnimatedDonut::drawArc() {
    auto& g = arc_->graphics();
    g.clear();
    g.beginFill(Colors::green);
    drawSlice(g, cx_, cy_, radiusE_, START_ANGLE, currAng_);
    drawSlice(g, cx_, cy_, radiusI_, START_ANGLE, currAng_);
    g.endFill();
}

void AnimatedDonut::drawSlice(rt::Graphics& g, double cx, double cy, double r, double start,
                              double sweep) {
    if (std::fabs(sweep) > 360) {
        sweep = std::fmod(sweep, 360);
    }
    // A sweep of 100 gives 3 segments of 33.3 degrees; a negative one keeps its sign in step and
    // runs the other way.
    const int segments = static_cast<int>(std::ceil(std::fabs(sweep) / SEGMENT_DEGREES));
    g.moveTo(cx, cy);
    g.lineTo(cx + r * std::cos(radians(start)), cy + r * std::sin(radians(start)));
    if (segments > 0) {
        const double step = sweep / segments;
        // The control point lies where the tangents at both ends meet: for 45 degrees, r / cos
        // 22.5 = 1.082 r.
        const double controlRadius = r / std::cos(radians(step / 2));
        for (int i = 0; i < segments; ++i) {
            const double middle = radians(start + step * (i + 0.5));
            const double end = radians(start + step * (i + 1));
            g.curveTo(cx + controlRadius * std::cos(middle), cy + controlRadius * std::sin(middle),
                      cx + r * std::cos(end), cy + r * std::sin(end));
        }
    }
    g.lineTo(cx, cy);
}
