/*
 * Makes a one-by-one bar at the origin when constructed and hands out that bar's signal, so
 * listeners connect to the bar itself.
 */
#include "view/sections/quiz/QuizQuestionScores.h"

#include "framework/CanvasControl.h"
#include "touchlist/ZulmoList.h"
#include "view/components/BarTimerSimple.h"

QuizQuestionScores::QuizQuestionScores(rt::Sprite&, CanvasControl&,
                                       const std::vector<RankedUserModel>&, int)
    : bar_(rt::make<BarTimerSimple>(0, 0, 1, 1)) {}

QuizQuestionScores::~QuizQuestionScores() = default;

rt::Signal<int>& QuizQuestionScores::timeOutSignal() const {
    return bar_->timeOutSignal;
}
