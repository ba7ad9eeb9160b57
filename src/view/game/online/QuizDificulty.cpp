/*
 * Draws the level chooser of a turn and reports one choice to its game. The constructor lays the
 * screen out from top to bottom, each part moving "top" down for the next, then starts a timer of
 * one-second ticks. A tapped level and the timer's end both go through close, which stops the
 * timer and hands over the level with the unused seconds. Score figures come later, through
 * update, and replace the placeholders.
 */
#include "view/game/online/QuizDificulty.h"

#include <array>

#include "controllers/RoomController.h"
#include "framework/CanvasControl.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/ILoading.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/ReplyValue.h"
#include "model/Utils.h"
#include "runtime/display/Sprite.h"
#include "view/components/BarTimerSimple.h"
#include "view/game/IGame.h"
#include "view/sections/quiz/ChooserLayout.h"
#include "view/sections/quiz/LevelGrid.h"

namespace {

constexpr rt::Millis TICK_MS = 1000;
constexpr int BAR_HEIGHT = 3;
constexpr int BAR_GAP = 5;
constexpr int BAR_ID = 1;
/// The bar waits a second, so that it is empty when the limit runs out.
constexpr int BAR_DELAY = 1;
/// Gaps that share the screen's spare height.
constexpr int GAPS = 3;

/// The member `key` of a reply, null when it has none.
nlohmann::json valueOf(const nlohmann::json& values, const char* key) {
    const nlohmann::json* member = ReplyValue::member(values, key);
    return member ? *member : nlohmann::json();
}

std::string shown(const nlohmann::json& value) {
    return Utils::formatNumber(ReplyValue::toNumber(value));
}

}  // namespace

QuizDificulty::QuizDificulty(IGame& game, CanvasControl& canvas, int seconds)
    : game_(game),
      canvas_(canvas),
      seconds_(seconds),
      timer_(rt::make<rt::Timer>(TICK_MS, seconds)) {
    rt::Sprite* parent = &game.sprite();
    // Added three times below: under the top bar, under the figure rows and under the time bar.
    // GAPS must match that number, or the layout no longer fills the height.
    const int e = Device::extra(GAPS);
    canvas.lock();
    int top = chooser::drawTopBar(canvas) + chooser::FIRST_ROW_GAP + e;
    // Labels and fields pair up by position, so both arrays must keep the same order.
    const std::array<const rt::Rect*, 3> labels{&R::labelRoundLeader, &R::labelPromotionZone,
                                                &R::labelMyScore};
    const std::array<rt::Ref<rt::TextField>*, 3> fields{&leader_, &promotion_, &myScore_};
    top = chooser::drawFigureRows(canvas, parent, top, labels, fields, "--");
    top += e;
    // Without a room the line reads "QUESTION 0/5".
    const int n = MainModel::ROOM ? MainModel::ROOM->question : 0;
    question_ = chooser::questionLine(parent, top, "QUESTION " + std::to_string(n) + "/5");
    top += chooser::LINE_HEIGHT + chooser::LINE_GAP;
    canvas.drawSheetP(PointM(0, top).centerX(R::labelChooseDificulty), R::labelChooseDificulty);
    top += static_cast<int>(R::labelChooseDificulty.height) + BAR_GAP;

    PointM barPlace = PointM(0, top).centerXv(LevelGrid::WIDTH);
    bar_ = rt::make<BarTimerSimple>(barPlace.x, barPlace.y, LevelGrid::WIDTH * Device::f,
                                    BAR_HEIGHT * Device::f);
    parent->addChild(bar_);
    bar_->animate(seconds - BAR_DELAY, BAR_DELAY, BAR_ID);
    top += BAR_HEIGHT + BAR_GAP + e;

    LevelGrid::draw(canvas, PointM(0, top).centerXv(LevelGrid::WIDTH),
                    [self = rt::WeakRef(this)](int level) {
                        // The locked reference holds the chooser until the call returns, even if
                        // the game drops it while changing screens.
                        if (auto chooser = self.lock()) {
                            chooser->onLevel(level);
                        }
                    });
    canvas.unlock();
    MainModel::loading().hide();

    timer_->addListener(rt::TimerEvent::TIMER_COMPLETE, [self = rt::WeakRef(this)](rt::Event&) {
        if (auto chooser = self.lock()) {
            chooser->onTimeOut();
        }
    });
    timer_->start();
}

QuizDificulty::~QuizDificulty() {
    timer_->stop();
}

void QuizDificulty::onLevel(int level) {
    // The timer doubles as the "still open" flag: after a choice, a time-out or destroy it no
    // longer runs, and a further tap does nothing.
    if (!timer_->running()) {
        return;
    }
    difficulty = level;
    // Only whole ticks count as used: with 6 seconds, a tap after 2.5 finds a count of 2 and
    // passes on 4.
    close(level, seconds_ - timer_->currentCount());
}

void QuizDificulty::onTimeOut() {
    // With no tap, the level held in "difficulty" is used and no time is left over.
    close(difficulty, 0);
}

void QuizDificulty::close(int level, int extraTime) {
    canvas_.lockGroup(LevelGrid::GROUP);
    timer_->stop();
    // Comes last, because the game changes screens in this call.
    game_.questionDificultySet(level, extraTime);
}

void QuizDificulty::destroy() {
    // Otherwise the time-out could still pick a level for a screen that has gone.
    timer_->stop();
}

void QuizDificulty::update(const nlohmann::json& values) {
    const nlohmann::json myScore = valueOf(values, "my_score");
    const nlohmann::json promotion = valueOf(values, "promotion_zone");
    nlohmann::json leader = valueOf(values, "leader_score");
    // The leader row never shows less than the player's own score.
    if (ReplyValue::toInt(myScore) > ReplyValue::toInt(leader)) {
        leader = myScore;
    }
    leader_->setText(shown(leader));
    setFieldColor(*leader_, Colors::green);
    promotion_->setText(shown(promotion));
    setFieldColor(*promotion_, Colors::green);
    myScore_->setText(shown(myScore));
    // Reaching the zone's score is enough: 100 against 100 shows green, 80 against 100 red.
    const bool promoted = ReplyValue::toInt(myScore) >= ReplyValue::toInt(promotion);
    setFieldColor(*myScore_, promoted ? Colors::green : Colors::red);
}
