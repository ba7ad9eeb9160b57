/*
 * Drives an endless turn loop: the constructor starts it, and each ended question or countdown
 * clears the scene, advances the turn and builds a new chooser from the running scores that
 * answerGiven gathers.
 */
#include "view/game/warmup/WarmUp.h"

#include "framework/CanvasControl.h"
#include "view/game/warmup/QuizDificultyWarmUp.h"

WarmUp::WarmUp(rt::Ref<CanvasControl> canvas)
    : TrainingGame(std::move(canvas), TrainingQuestions::RetryOrder::SHOW_FIRST) {
    start();
}

WarmUp::~WarmUp() = default;

void WarmUp::answerGiven(QuestionVO& q) {
    if (q.isCorrect()) {
        ++nCorrect;
    }
    last_score = q.points();
    total_score += last_score;
}

void WarmUp::onCountDownTimeout() {
    nextTurn();
}

void WarmUp::onQuestionEnd() {
    nextTurn();
}

void WarmUp::showChooserAgain() {
    cleanScene();
    showChooser();
}

void WarmUp::levelChosen() {
    removeChildren();
}

void WarmUp::nextTurn() {
    cleanScene();
    ++currQuestion;
    showChooser();
}

void WarmUp::showChooser() {
    auto chooser = rt::make<QuizDificultyWarmUp>(*this, *canvas, currQuestion);
    // currQuestion already numbers the question about to be asked, so the chooser of turn 4
    // reports 3 past answers.
    chooser->update({{"last_answer", last_score},
                     {"section_score", total_score},
                     {"correct_answers", nCorrect},
                     {"total_answers", currQuestion - 1}});
    quizDificulty = chooser;
}
