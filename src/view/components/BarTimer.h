#pragma once
// The count-down bar of the question screen, drawn over the bar's art on the screen's canvas:
// a fill in the game mode's colour that empties at a constant rate, the seconds left in its
// label, a band marking where the fill stood at the answer, the result text sliding in, and
// a one-integer time-out signal. A bar serves one count-down.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/Box.h"
#include "runtime/core/Signal.h"
#include "runtime/core/Tween.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

class BarTimer : public rt::Sprite {
  public:
    static constexpr double SLIDE_OUT_SECONDS = 0.3;
    static constexpr double SLIDE_IN_SECONDS = 0.35;

    /// The bar at (x, y) in device units, for the mode in Game::currGameType.
    BarTimer(int x, int y);

    /// Counts `value` seconds down after `delay` seconds; `append` is the unit word and
    /// `plural` its plural ending, added to every count but 1.
    void animate(int value, int delay, int idTimer, const std::string& append,
                 std::optional<std::string> plural = std::nullopt);
    /// Seconds the count-down has run (0 while its delay lasts).
    double getCurrTime() const;
    /// Freezes the text and the signal and marks where the fill stands; the fill keeps
    /// emptying. Returns the seconds run.
    double stop();
    /// Shows the wrong-answer mark in place of the answer mark.
    void setWrong();
    /// Replaces the text, sliding the old line down and the new one in after `delay` seconds,
    /// or at once.
    void setText(const std::string& txt, int delay = 0, bool animate = true);

    rt::Signal<int> timeOutSignal;

    const Box& fill() const { return *barra_; }
    const Box& answerMark() const { return *barraResp_; }
    const Box& wrongMark() const { return *barraRespWrong_; }
    const rt::TextField& label() const { return *label_; }
    const rt::TextField& newLabel() const { return *newLabel_; }

  private:
    rt::Ref<rt::TextField> addLine(double y, rt::Ref<rt::Shape> mask);
    void onCountStep();
    void onCountEnd();
    void onRemovedFromStage(rt::Event& event);
    std::string countText(int n) const;

    int width_;
    int height_;
    std::uint32_t color_;
    rt::Ref<Box> barraResp_;
    rt::Ref<Box> barraRespWrong_;
    rt::Ref<Box> barra_;
    rt::Ref<rt::TextField> label_;
    rt::Ref<rt::TextField> newLabel_;
    bool stopped_ = false;
    int value_ = 0;
    int idTimer_ = 0;
    std::string append_;
    std::optional<std::string> plural_;
    rt::TweenHandle countDown_;
    /// The count's seconds as of its last step, kept once the tween is gone.
    double counted_ = 0;
};
