/*
 * Follows the player's level and progress with a tweened fill and a percentage label that moves
 * with its end. profileUpdated compares the model with currPercent_ and currLevel_, which
 * animTween rewrites, to choose between a first showing, a level-up and a plain step. The label's
 * number is read from the fill's current width, so it counts along with the tween.
 */
#include "view/components/BarScore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/CanvasControl.h"
#include "framework/Colors.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "view/components/Motion.h"

namespace {

constexpr int TEXT_RAISE = 16;

}  // namespace

BarScore::BarScore(CanvasControl& canvas, PointM pos) : p_(pos.setR(BAR_WIDTH, BAR_HEIGHT)) {
    canvas.drawSheetP(p_, R::barraProgressoLevel);
    PointM above = p_.cp().sub(0, TEXT_RAISE);
    level_ = TextFieldMobile::setTextRect(this, "profile-level",
                                          "LEVEL " + std::to_string(playerLevel()), above);
    TextFieldMobile::setTextRect(this, "profile-progress", "PROGRESS TO NEXT LEVEL", above);
    barra_ = rt::make<Box>(1, p_.height, Colors::green);
    barra_->setPosition(p_.x, p_.y);
    addChild(barra_);
    label_ = TextFieldMobile::setText(barra_.get(), "percentagem", "", 50, 30, 2, 5);
}

void BarScore::profileUpdated() {
    const double fraction = MainModel::instance().toNextLevel().percent;
    const int level = playerLevel();
    // -1 means nothing has been shown yet; the first update runs straight to the progress, without
    // the level-up sequence.
    if (currPercent_ == -1 || currLevel_ == -1) {
        currPercent_ = fraction;
        currLevel_ = level;
        showLevel(level);
        animTween(fraction);
    } else if (level != currLevel_) {
        // Fills the bar to the end first: the 0.5 s delay and 1 s tween fit in the 2 s pause,
        // after which the level text changes and the bar runs from empty to the new fraction.
        animTween(1);
        levelUp_.cancel();
        levelUp_ = rt::Clock::main().callLater(
            LEVEL_UP_PAUSE_MS, [self = rt::WeakRef<BarScore>(this), level, fraction] {
                if (auto bar = self.lock()) {
                    bar->showLevel(level);
                    bar->barra_->setWidth(0);
                    bar->label_->setText("0%");
                    bar->label_->setX(0);
                    bar->animTween(fraction);
                }
            });
    } else if (fraction != currPercent_) {
        showLevel(currLevel_);
        animTween(fraction);
    }
}

void BarScore::animTween(double fraction) {
    fraction = std::min(fraction, 1.0);
    currPercent_ = fraction;
    currLevel_ = playerLevel();
    showPercent();
    killAnimate();
    const double end = fraction * p_.width;
    // Past half, the label ends at the fill's edge, else it starts there: in a bar 295 wide, 0.6
    // ends it at 177 and 0.4 starts it at 118.
    const double labelX = fraction > 0.5 ? end - label_->width() : end;
    Motion::width(*barra_, end, ANIMATION_SECONDS,
                  {.delay = ANIMATION_DELAY, .onUpdate = [this] { showPercent(); }});
    Motion::x(*label_, labelX, ANIMATION_SECONDS, {.delay = ANIMATION_DELAY});
}

void BarScore::killAnimate() {
    Motion::kill(*barra_);
    Motion::kill(*label_);
}

int BarScore::playerLevel() {
    const UserModel* user = MainModel::instance().userModel.get();
    // Without a user the level reads 0.
    return user ? user->level : 0;
}

void BarScore::showLevel(double level) {
    level_->setText("LEVEL " + std::to_string(static_cast<int>(level)));
}

void BarScore::showPercent() {
    const long percent = std::lround(99 * barra_->width() / p_.width);
    label_->setText(std::to_string(percent) + "%");
}
