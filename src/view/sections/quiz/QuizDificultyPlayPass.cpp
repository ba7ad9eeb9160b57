/*
 * Keeps a reference to the game and ignores the canvas, the integer and the ranked users.
 */
#include "view/sections/quiz/QuizDificultyPlayPass.h"

#include "framework/CanvasControl.h"
#include "view/game/IGame.h"

QuizDificultyPlayPass::QuizDificultyPlayPass(IGame& game, CanvasControl&, int,
                                             const std::vector<RankedUserModel>&)
    : game_(game) {}

QuizDificultyPlayPass::~QuizDificultyPlayPass() = default;
