#pragma once
// The base of the three game modes: the mode's own display container above the quiz canvas,
// holding the latest step screen of each kind, and the clean-ups every mode shares.

#include "runtime/core/RefCounted.h"
#include "runtime/display/Sprite.h"

class CanvasControl;
class IDifficulty;
class QuizCountDown;
class QuizQuestion;
class QuizQuestionScores;
class QuizRoundWaiting;

class GameModes : public rt::Sprite {
  public:
    static constexpr int PLAY_PASS = 1;
    static constexpr int PLAY_GAME = 2;
    static constexpr int WARM_UP = 3;

    /// Keeps the canvas, takes no touches itself (its children may) and cleans the scene.
    explicit GameModes(rt::Ref<CanvasControl> canvas);
    ~GameModes() override;

    /// Destroys the count-down, the chooser, the question screen and the waiting screen, each
    /// when set, in that order, and empties those slots; the ranking slot stays.
    virtual void destroy();
    /// destroy(), then back to "home" from the right. Every mode's exit ends with it.
    void goExitGameCommon();
    /// Clears the canvas (pixels, buttons, groups and their locks) and removes every child.
    void cleanScene();

    rt::Ref<CanvasControl> canvas;
    rt::Ref<QuizCountDown> quizCount;
    rt::Ref<IDifficulty> quizDificulty;
    rt::Ref<QuizQuestion> quizQuestion;
    rt::Ref<QuizQuestionScores> quizTempScores;
    rt::Ref<QuizRoundWaiting> quizTempWait;
};
