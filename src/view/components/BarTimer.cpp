/*
 * Turns a single linear tween of the fill's width into a count-down: each step of the tween
 * rewrites the label from the width still left, and its end writes zero and raises the signal.
 * stop() copies the current width into the marks, which lie under the fill and come into view as
 * it goes on shrinking. stopped_ ties the parts together: once set, it is not cleared, and the
 * tween's callbacks leave both label and signal alone. Result text uses two masked lines, one at
 * rest and one parked above the bar, which slide past each other in setText().
 */
#include "view/components/BarTimer.h"

#include <cmath>

#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "view/components/Motion.h"
#include "view/game/online/Game.h"

namespace {

constexpr int ONLINE = 2;
constexpr int PLAY_PASS = 1;
constexpr double MARK_ALPHA = 0.5;
constexpr int LINE_LEFT = 10;
constexpr int LINE_TOP = 5;
constexpr int LINE_HEIGHT = 30;
constexpr int PARKED_TOP = -42;

const rt::Rect& regionOf(int mode) {
    return mode == ONLINE ? R::barraProgressoTimer : R::barraProgressoLevel;
}

std::uint32_t colorOf(int mode) {
    if (mode == ONLINE) {
        return Colors::green;
    }
    return mode == PLAY_PASS ? Colors::blue : Colors::red;
}

}  // namespace

// The boxes are built from width_, height_ and color_, so those three must stay declared ahead of
// them in the class. The marks start with no width and are added before the fill, which therefore
// covers them.
BarTimer::BarTimer(int x, int y)
    : width_(static_cast<int>(regionOf(Game::currGameType).width * Device::f)),
      height_(static_cast<int>(regionOf(Game::currGameType).height * Device::f)),
      color_(colorOf(Game::currGameType)),
      barraResp_(rt::make<Box>(0, height_, color_, MARK_ALPHA)),
      barraRespWrong_(rt::make<Box>(0, height_, Colors::greenB, MARK_ALPHA)),
      barra_(rt::make<Box>(width_, height_, color_)) {
    setPosition(x, y);
    barraRespWrong_->setVisible(false);
    addChild(barraResp_);
    addChild(barraRespWrong_);
    addChild(barra_);
    label_ = addLine(LINE_TOP * Device::f, rt::make<rt::Shape>());
    newLabel_ = addLine(PARKED_TOP * Device::f, rt::make<rt::Shape>());
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &BarTimer::onRemovedFromStage);
}

rt::Ref<rt::TextField> BarTimer::addLine(double y, rt::Ref<rt::Shape> mask) {
    auto line = TextFieldMobile::setText(barra_.get(), "percentagem", "", width_ / Device::f,
                                         LINE_HEIGHT, LINE_LEFT);
    line->setY(y);
    // Each line shows only inside the bar, wherever it slides.
    auto& g = mask->graphics();
    g.beginFill(Colors::black);
    g.drawRect(0, 0, width_, height_);
    g.endFill();
    // The mask is a child of the whole bar and keeps the full width, so the text is not cut off as
    // the fill empties.
    addChild(mask);
    line->setMask(mask);
    return line;
}

void BarTimer::animate(int value, int delay, int idTimer, const std::string& append,
                       std::optional<std::string> plural) {
    value_ = value;
    idTimer_ = idTimer;
    append_ = append;
    plural_ = std::move(plural);
    Motion::kill(*barra_);
    barra_->setWidth(width_);
    label_->setWidth(width_);
    newLabel_->setWidth(width_);
    // During a delay the label shows one more than the count: with value 10 it reads 11, which is
    // also what onCountStep() gives for a full bar.
    label_->setText(std::to_string(delay > 0 ? value + 1 : value) + " " + append_ +
                    plural_.value_or(""));
    counted_ = 0;
    countDown_ = Motion::width(*barra_, 0, value,
                               {.delay = static_cast<double>(delay),
                                .ease = rt::Ease::Linear,
                                .onUpdate =
                                    [this] {
                                        counted_ = countDown_.lock()->elapsed();
                                        onCountStep();
                                    },
                                .onComplete = [this] { onCountEnd(); }});
}

double BarTimer::getCurrTime() const {
    return counted_;
}

double BarTimer::stop() {
    stopped_ = true;
    barraResp_->setWidth(barra_->width());
    // Both marks get the width now, because setWrong() only swaps which one is visible and may be
    // called after the fill has moved on.
    barraRespWrong_->setWidth(barra_->width());
    return getCurrTime();
}

void BarTimer::setWrong() {
    barraResp_->setVisible(false);
    barraRespWrong_->setVisible(true);
}

void BarTimer::setText(const std::string& txt, int delay, bool animate) {
    if (!animate) {
        // Until stop() has been called, the next step of a running count overwrites this text.
        label_->setText(txt);
        return;
    }
    newLabel_->setText(txt);
    Motion::kill(*label_);
    Motion::kill(*newLabel_);
    const double seconds = delay;
    Motion::y(*label_, height_, SLIDE_OUT_SECONDS, {.delay = seconds, .ease = rt::Ease::CubicOut});
    Motion::y(*newLabel_, LINE_TOP * Device::f, SLIDE_IN_SECONDS,
              {.delay = seconds, .ease = rt::Ease::CubicOut, .onComplete = [this, txt] {
                   // The resting line takes over the text and the second line goes back to its
                   // parking place, ready for another slide. The old line's slide lasts 0.3 s
                   // against 0.35 s here, so it has ended before its y is set back.
                   label_->setText(txt);
                   label_->setY(LINE_TOP * Device::f);
                   newLabel_->setText("");
                   newLabel_->setY(PARKED_TOP * Device::f);
                   stopped_ = true;
               }});
}

void BarTimer::onCountStep() {
    if (stopped_) {
        return;
    }
    // Rounds down and adds one, so a second stays on show until it is used up: with value 10 and
    // 65 % of the width left, 6.5 becomes 6 and the label reads 7. An empty bar would still read
    // 1, which is why onCountEnd() writes the zero itself.
    const int n = static_cast<int>(value_ * barra_->width() / width_) + 1;
    label_->setText(countText(n));
}

void BarTimer::onCountEnd() {
    if (stopped_) {
        return;
    }
    label_->setText("0 " + append_ + plural_.value_or(""));
    timeOutSignal.dispatch(idTimer_);
}

std::string BarTimer::countText(int n) const {
    return std::to_string(n) + " " + append_ + (n == 1 ? "" : plural_.value_or(""));
}

void BarTimer::onRemovedFromStage(rt::Event&) {
    // The tween callbacks hold a bare pointer to this bar, so they must not outlive its time on
    // the stage.
    Motion::kill(*barra_);
    Motion::kill(*label_);
    Motion::kill(*newLabel_);
    removeChildren();
}
