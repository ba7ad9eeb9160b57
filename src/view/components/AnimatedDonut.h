#pragma once
// A ring chart: a dark-blue ring whose green arc grows clockwise from 12 o'clock towards a
// target angle, a quarter of the remaining way every 26 ms.

#include "framework/PointM.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Timer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"

namespace rt {
class Graphics;
}

class AnimatedDonut : public rt::Sprite {
  public:
    static constexpr rt::Millis TICK_MS = 26;
    /// 12 o'clock, with angles growing clockwise.
    static constexpr double START_ANGLE = 270;

    /// `pos` gives the top-left corner and, by its width, the ring's diameter.
    explicit AnimatedDonut(const PointM& pos);

    /// Goes to `toAngle` degrees; a `fromAngle` above 0 becomes the current angle; the ticks
    /// start after `delay` seconds.
    void animate(int toAngle, int fromAngle = -1, double delay = 0);
    /// Back to no arc.
    void reset();

    int ang() const { return ang_; }
    int currAng() const { return currAng_; }
    bool running() const { return timer_->running(); }

    /// Adds to `g` a pie slice of radius `r` around (cx, cy): from the centre to the arc's
    /// start at `start` degrees, along `sweep` degrees in quadratic segments of at most 45
    /// degrees, and back to the centre.
    static void drawSlice(rt::Graphics& g, double cx, double cy, double r, double start,
                          double sweep);

  private:
    void onTick(rt::TimerEvent& event);
    void drawArc();

    int radiusE_;
    int radiusI_;
    double cx_;
    double cy_;
    int ang_ = 0;
    int currAng_ = 0;
    rt::Ref<rt::Timer> timer_;
    rt::ScopedCall start_;
    rt::Ref<rt::Shape> ring_;
    rt::Ref<rt::Shape> arc_;
    rt::Ref<rt::Shape> centre_;
};
