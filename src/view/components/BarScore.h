#pragma once
// The player's level bar: "LEVEL n" and "PROGRESS TO NEXT LEVEL" above a green fill with its
// percentage, drawn over the bar's art on the screen's canvas; it animates progress and
// level-ups. A full bar reads 99 %.

#include "framework/Box.h"
#include "framework/PointM.h"
#include "runtime/core/Clock.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

class CanvasControl;

class BarScore : public rt::Sprite {
  public:
    static constexpr int BAR_WIDTH = 295;
    static constexpr int BAR_HEIGHT = 42;
    static constexpr rt::Millis LEVEL_UP_PAUSE_MS = 2000;
    static constexpr double ANIMATION_DELAY = 0.5;
    static constexpr double ANIMATION_SECONDS = 1;

    /// `pos` gives the bar's top-left corner (device units); its size becomes 295 × 42.
    BarScore(CanvasControl& canvas, PointM pos);

    /// Brings the bar to the player's current progress and level.
    void profileUpdated();
    /// Animates the fill to `fraction` of the bar (at most 1).
    void animTween(double fraction);
    void killAnimate();

    const Box& fill() const { return *barra_; }
    const rt::TextField& percentLabel() const { return *label_; }
    const rt::TextField& levelLine() const { return *level_; }

  private:
    static int playerLevel();
    void showLevel(double level);
    void showPercent();

    PointM p_;
    rt::Ref<Box> barra_;
    rt::Ref<rt::TextField> label_;
    rt::Ref<rt::TextField> level_;
    double currPercent_ = -1;
    double currLevel_ = -1;
    rt::ScopedCall levelUp_;
};
