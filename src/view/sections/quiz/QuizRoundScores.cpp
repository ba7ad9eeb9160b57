/*
 * Builds the closing screen of a game in a fixed order: frame, list, running bar, then, when an
 * own row is given, achievements and the statistics pop-up, and last the profile request. The bar
 * comes out of drawFrame and is started only after the list is in place. Listeners get the bar's
 * own signal, so the end of the wait reaches them without passing through this class. The parent
 * displays the parts, while the class keeps references for its accessors.
 */
#include "view/sections/quiz/QuizRoundScores.h"

#include <algorithm>
#include <array>

#include "controllers/GooglePlay.h"
#include "controllers/UserController.h"
#include "framework/Box.h"
#include "framework/CanvasControl.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/ReplyValue.h"
#include "model/UserModel.h"
#include "runtime/display/Sprite.h"
#include "touchlist/ZulmoList.h"
#include "view/components/BarTimerSimple.h"
#include "view/components/SimplePopUp.h"
#include "view/sections/quiz/RoundScreenFrame.h"

namespace {

constexpr int STILL_SECONDS = 4;
// Two units more than ROW_HEIGHT, which leaves a gap of 2 between rows; the five rows of the
// pop-up take 110 in all.
constexpr int ROW_STEP = 22;
constexpr int ROW_HEIGHT = 20;
constexpr int CUP_GAP = 8;
constexpr int CLOSE_GAP = 4;
constexpr int LINE_HEIGHT = 2;
constexpr int LINE_GAP = 6;
constexpr int CUP_EVERY = 10;

// Achievements of "storage/xml/achievments.xml" by number.
constexpr std::array<int, 4> FIRST_PLACE{11, 12, 13, 14};
constexpr int TOP_TEN = 15;
constexpr int TOP_TEN_PLACE = 10;
struct ScoreAchievement {
    double atLeast;
    int achievement;
};
// The steps add up rather than exclude one another: a score of 250 unlocks 21 and 22, and a score
// of exactly 300 unlocks all three.
constexpr std::array<ScoreAchievement, 3> ROUND_SCORE{{{100, 21}, {200, 22}, {300, 23}}};

std::string number(double value) {
    return ReplyValue::numberText(value);
}

}  // namespace

QuizRoundScores::QuizRoundScores(rt::Sprite& parent, CanvasControl& canvas,
                                 const std::vector<RankedUserModel>& list,
                                 const std::optional<RankedUserModel>& own, int timeout) {
    canvas.lock();
    bar_ = round_screen::drawFrame(parent, canvas, "FINAL ROUND SCORES",
                                   "Waiting for the next round...");
    canvas.unlock();
    list_ = round_screen::addList(parent, list);
    // The two times add up to the timeout: the default 20 gives 16 and 4. A timeout below
    // STILL_SECONDS would make the first one negative.
    bar_->animate(timeout - STILL_SECONDS, STILL_SECONDS, TIMEOUT_ID);
    if (own) {
        reportAchievements(*own);
        showStatistics(parent, *own);
    }
    // Asked for last, after showStatistics has read gamesWon. The cup test adds the finished game
    // itself, so a count that already held it would shift the result by one.
    MainModel::instance().userController->updateScoreData();
}

QuizRoundScores::~QuizRoundScores() = default;

// gamesWon is the count before this game. With 9 wins and first place, 9 + 1 = 10 gives the cup;
// with 10 wins, 11 does not.
bool QuizRoundScores::cupVariant(int position, int gamesWon) {
    return position == 1 && (gamesWon + 1) % CUP_EVERY == 0;
}

// First place raises its four achievements and the top-ten one as well. A position of 0 or less
// earns neither, but the score steps are still checked, since they don't depend on the place.
void QuizRoundScores::reportAchievements(const RankedUserModel& own) {
    if (own.pos == 1) {
        for (int achievement : FIRST_PLACE) {
            GooglePlay::incrementAchievement(achievement);
        }
    }
    if (own.pos >= 1 && own.pos <= TOP_TEN_PLACE) {
        GooglePlay::incrementAchievement(TOP_TEN);
    }
    for (const ScoreAchievement& step : ROUND_SCORE) {
        if (own.score >= step.atLeast) {
            GooglePlay::unlockAchievement(step.achievement);
        }
    }
}

void QuizRoundScores::showStatistics(rt::Sprite& parent, const RankedUserModel& own) {
    const bool cup = cupVariant(own.pos, MainModel::instance().userModel->gamesWon);
    popUp_ = rt::make<SimplePopUp>(POPUP_ID, cup ? PopUp::LARGE : PopUp::SIMPLE, PopUp::OK);
    CanvasControl& canvas = popUp_->canvas();
    const PointM area = popUp_->drawArea();
    // The area is in device pixels, while the layout constants here are design units, so the width
    // is divided back before it is used for centring and text rectangles.
    const double areaWidth = area.width / Device::f;
    PointM row = area.cp();
    // The close control reaches into the area's top right corner: the content starts below it.
    row.y = std::max(row.y, static_cast<double>(popUp_->closeBottom() + CLOSE_GAP * Device::f));
    canvas.lock();
    if (cup) {
        canvas.drawSheetP(
            row.cp().centerX(R::backGroundPopUpCupWon, areaWidth).add(area.x / Device::f),
            R::backGroundPopUpCupWon);
        row.add(0, R::backGroundPopUpCupWon.height + CUP_GAP);
    }
    // Points are shown without the bonus, which has its own row; the total under the line joins
    // them again. A score of 120 with a bonus of 20 reads 100, 20 and 120.
    const std::array<std::pair<const rt::Rect*, double>, 5> rows{{
        {&R::labelPopup3, static_cast<double>(own.pos)},
        {&R::labelPopup1, own.correct_answers},
        {&R::labelPopup5, own.joker},
        {&R::labelPopup2, own.score - own.bonus},
        {&R::labelPopup4, own.bonus},
    }};
    for (const auto& [label, value] : rows) {
        // Centres the label picture on its row: one 12 high is moved down by (20 - 12) / 2 = 4.
        canvas.drawSheetP(row.cp().add(0, (ROW_HEIGHT - label->height) / 2), *label);
        TextFieldMobile::setTextRect(popUp_.get(), "popup-result-final", number(value),
                                     row.cp().setR(areaWidth, ROW_HEIGHT));
        row.add(0, ROW_STEP);
    }
    auto line = rt::make<Box>(area.width, LINE_HEIGHT * Device::f, Colors::darkBlue);
    line->setPosition(row.x, row.y);
    popUp_->addChild(line);
    row.add(0, LINE_HEIGHT + LINE_GAP);
    canvas.drawSheetP(row.cp().add(0, (ROW_HEIGHT - R::labelPopup6.height) / 2), R::labelPopup6);
    TextFieldMobile::setTextRect(popUp_.get(), "popup-result-final", number(own.score),
                                 row.cp().setR(areaWidth, ROW_HEIGHT));
    canvas.unlock();
    // Added to the parent after the frame and the list, so the pop-up lies above both.
    parent.addChild(popUp_);
}

rt::Signal<int>& QuizRoundScores::timeOutSignal() const {
    return bar_->timeOutSignal;
}
