/*
 * Keeps a reference to the game, ignores the other arguments, and does nothing in update().
 */
#include "view/sections/quiz/QuizDificultyWarmUp.h"

#include "framework/CanvasControl.h"
#include "view/game/IGame.h"

QuizDificultyWarmUp::QuizDificultyWarmUp(IGame& game, CanvasControl&, int) : game_(game) {}

QuizDificultyWarmUp::~QuizDificultyWarmUp() = default;

void QuizDificultyWarmUp::update(const nlohmann::json&) {}
