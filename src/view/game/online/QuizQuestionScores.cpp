/*
 * Draws the ranking once, in the constructor: the frame and bar on the locked canvas, then the
 * rows on the sprite, and last the bar starts to run. Whoever shows the screen learns of its end
 * through the bar's own signal.
 */
#include "view/game/online/QuizQuestionScores.h"

#include "controllers/RoomController.h"
#include "framework/CanvasControl.h"
#include "model/MainModel.h"
#include "touchlist/ZulmoList.h"
#include "view/components/BarTimerSimple.h"
#include "view/sections/quiz/RoundScreenFrame.h"

namespace {
constexpr int STILL_SECONDS = 1;
constexpr double SHORTER_BY = 1.5;
}  // namespace

QuizQuestionScores::QuizQuestionScores(rt::Sprite& parent, CanvasControl& canvas,
                                       const std::vector<RankedUserModel>& list, int timeout) {
    // Without a room the heading falls back to turn 0.
    const int n = MainModel::ROOM ? MainModel::ROOM->question : 0;
    canvas.lock();
    bar_ = round_screen::drawFrame(parent, canvas, "RANKING AFTER TURN " + std::to_string(n),
                                   "Waiting for the next question...");
    canvas.unlock();
    list_ = round_screen::addList(parent, list);
    // A timeout of 10 gives the bar 8.5 to run.
    bar_->animate(timeout - SHORTER_BY, STILL_SECONDS, TIMEOUT_ID);
}

QuizQuestionScores::~QuizQuestionScores() = default;

rt::Signal<int>& QuizQuestionScores::timeOutSignal() const {
    return bar_->timeOutSignal;
}
