#pragma once
// A thin count-down bar without text for the step screens: a green fill over a dark-blue
// track that empties at a constant rate, then raises its one-integer time-out signal. Taken
// off the screen it keeps counting unless stopped.

#include "framework/Box.h"
#include "runtime/core/Signal.h"
#include "runtime/core/Tween.h"
#include "runtime/display/Sprite.h"

class BarTimerSimple : public rt::Sprite {
  public:
    static constexpr double ALPHA = 0.8;

    BarTimerSimple(int x, int y, int w, int h);

    /// Empties the fill over `value` seconds after `delay` seconds, then raises the signal
    /// with `id`.
    void animate(double value, int delay, int id);
    /// Seconds the fill has been emptying.
    double getCurrTime() const;
    /// Cancels the count-down (no signal); returns the seconds run.
    double stop();

    rt::Signal<int> timeOutSignal;

    const Box& fill() const { return *fill_; }

  private:
    int width_;
    rt::Ref<Box> background_;
    rt::Ref<Box> fill_;
    rt::TweenHandle countDown_;
    /// The count's seconds as of its last step, kept once the tween is gone.
    double counted_ = 0;
};
