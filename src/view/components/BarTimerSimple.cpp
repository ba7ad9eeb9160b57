/*
 * Runs the bar from one linear width tween: its steps copy the elapsed seconds into counted_,
 * which getCurrTime() and stop() read, and its completion dispatches the id.
 */
#include "view/components/BarTimerSimple.h"

#include "framework/Colors.h"
#include "view/components/Motion.h"

BarTimerSimple::BarTimerSimple(int x, int y, int w, int h)
    : width_(w),
      background_(rt::make<Box>(w, h, Colors::darkBlue)),
      fill_(rt::make<Box>(w, h, Colors::green)) {
    setPosition(x, y);
    setAlpha(ALPHA);
    addChild(background_);
    addChild(fill_);
}

void BarTimerSimple::animate(double value, int delay, int id) {
    // Cancelling first keeps an earlier count from raising its own id; the full width set next
    // lets a bar stopped halfway start over.
    Motion::kill(*fill_);
    fill_->setWidth(width_);
    counted_ = 0;
    countDown_ = Motion::width(*fill_, 0, value,
                               {.delay = static_cast<double>(delay),
                                .ease = rt::Ease::Linear,
                                .onUpdate = [this] { counted_ = countDown_.lock()->elapsed(); },
                                .onComplete = [this, id] { timeOutSignal.dispatch(id); }});
}

double BarTimerSimple::getCurrTime() const {
    return counted_;
}

double BarTimerSimple::stop() {
    const double seconds = getCurrTime();
    Motion::kill(*fill_);
    return seconds;
}
