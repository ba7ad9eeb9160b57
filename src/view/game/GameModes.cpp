/*
 * Holds the canvas and step screens common to the game modes, and tears them down when a mode
 * ends.
 */
#include "view/game/GameModes.h"

#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/SectionDirection.h"
#include "view/game/IDifficulty.h"
#include "view/game/online/QuizQuestionScores.h"
#include "view/game/online/QuizRoundWaiting.h"
#include "view/sections/quiz/QuizCountDown.h"
#include "view/sections/quiz/QuizQuestion.h"

GameModes::GameModes(rt::Ref<CanvasControl> canvas) : canvas(std::move(canvas)) {
    setMouseEnabled(false);
    // Needs a canvas that is not null; cleanScene() uses the member, since the parameter is
    // already moved from.
    cleanScene();
}

GameModes::~GameModes() = default;

void GameModes::destroy() {
    if (quizCount) {
        quizCount->destroy();
    }
    if (quizDificulty) {
        quizDificulty->destroy();
    }
    if (quizQuestion) {
        quizQuestion->destroy();
    }
    if (quizTempWait) {
        quizTempWait->distroy();
    }
    // Emptied slots make a repeated destroy() harmless.
    quizCount = nullptr;
    quizDificulty = nullptr;
    quizQuestion = nullptr;
    quizTempWait = nullptr;
}

void GameModes::goExitGameCommon() {
    // Virtual, so a derived mode's own clean-up runs before the section changes.
    destroy();
    CORE::gotoSection("home", SectionDirection::RIGHT);
}

void GameModes::cleanScene() {
    canvas->clear();
    removeChildren();
}
