/*
 * Both distroy and the destructor cancel fallback_, so leaving early and plain destruction end the
 * same way.
 */
#include "view/sections/quiz/QuizRoundWaiting.h"

#include "framework/CanvasControl.h"
#include "view/components/BarTimerSimple.h"

QuizRoundWaiting::QuizRoundWaiting(rt::Sprite&, CanvasControl& canvas, int)
    : canvas_(canvas), bar_(rt::make<BarTimerSimple>(0, 0, 1, 1)) {}

QuizRoundWaiting::~QuizRoundWaiting() {
    fallback_.cancel();
}

void QuizRoundWaiting::distroy() {
    fallback_.cancel();
}

// For random in [0, 1) the result runs from 1 to count - 1, never 0: count 5 and 0.99 give 4.
std::optional<int> QuizRoundWaiting::pickAvatar(int count, double random) {
    if (count < 2) {
        return std::nullopt;
    }
    return static_cast<int>((count - 1) * random) + 1;
}

rt::Signal<int>& QuizRoundWaiting::timeOutSignal() const {
    return bar_->timeOutSignal;
}
