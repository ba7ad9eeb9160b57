/*
 * Stores the game, the canvas and the seconds it is given; destroy() and update() have empty
 * bodies here.
 */
#include "view/sections/quiz/QuizDificulty.h"

#include "framework/CanvasControl.h"
#include "view/components/BarTimerSimple.h"
#include "view/game/IGame.h"

QuizDificulty::QuizDificulty(IGame& game, CanvasControl& canvas, int seconds)
    : game_(game), canvas_(canvas), seconds_(seconds) {}

QuizDificulty::~QuizDificulty() = default;

void QuizDificulty::destroy() {}

void QuizDificulty::update(const nlohmann::json&) {}
