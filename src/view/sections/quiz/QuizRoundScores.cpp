#include "view/sections/quiz/QuizRoundScores.h"

#include "framework/CanvasControl.h"
#include "touchlist/ZulmoList.h"
#include "view/components/BarTimerSimple.h"
#include "view/components/SimplePopUp.h"

QuizRoundScores::QuizRoundScores(rt::Sprite&, CanvasControl&, const std::vector<RankedUserModel>&,
                                 const std::optional<RankedUserModel>&, int)
    : bar_(rt::make<BarTimerSimple>(0, 0, 1, 1)) {}

QuizRoundScores::~QuizRoundScores() = default;

bool QuizRoundScores::cupVariant(int position, int gamesWon) {
    return position == 1 && (gamesWon + 1) % 10 == 0;
}

void QuizRoundScores::reportAchievements(const RankedUserModel&) {}

rt::Signal<int>& QuizRoundScores::timeOutSignal() const {
    return bar_->timeOutSignal;
}
