#pragma once
// The common part of the two offline modes, warm-up and pass-the-device: the count-down that
// opens them, the training questions fetched per level on a choice, the question screen with
// the room's question number, and the way out on the exit event or the back key.

#include <string>
#include <vector>

#include "model/vo/QuestionVO.h"
#include "runtime/core/Registration.h"
#include "runtime/core/Signal.h"
#include "view/game/GameModes.h"
#include "view/game/IGame.h"
#include "view/game/offline/TrainingQuestions.h"

class ZulmoEvent;

class TrainingGame : public GameModes, public IGame {
  public:
    static constexpr int COUNT_DOWN_SECONDS = 3;
    static constexpr int QUESTION_SECONDS = 6;
    static constexpr int QUESTION_DELAY = 4;

    ~TrainingGame() override;

    /// Shows a question of `level`, from the cache or fetched; the extra time is not used.
    void questionDificultySet(int level, int extraTime = 0) override;
    rt::Sprite& sprite() override { return *this; }
    /// Also stops hearing the bus and drops the mode's own screens.
    void destroy() override;

    /// The level of the current turn.
    int currDificulty = 0;
    const TrainingQuestions& questions() const { return *questions_; }
    /// A question was asked for and none is shown yet.
    bool waitingForQuestion() const { return waiting_; }

  protected:
    TrainingGame(rt::Ref<CanvasControl> canvas, TrainingQuestions::RetryOrder order);

    /// Hears the bus events of both modes and starts the count-down.
    void start();
    virtual void onCountDownTimeout() = 0;
    /// The turn's chooser again: the reply brought nothing to ask.
    virtual void showChooserAgain() = 0;
    /// The question screen has ended.
    virtual void onQuestionEnd() = 0;
    /// The number the question screen shows after "QUESTION ".
    virtual int questionNumber() const = 0;
    /// Shown in place of the question's id; none by default.
    virtual std::string playerName() const { return ""; }
    /// Runs when a level is chosen, before anything is shown or fetched.
    virtual void levelChosen() {}
    /// Stops hearing the bus.
    void stopListening();

    /// The bus events the mode hears; modes with events of their own add theirs.
    std::vector<rt::Registration> registrations_;

  private:
    void onCountDown(ZulmoEvent& event);
    void onQuestionArrived(ZulmoEvent& event);
    void onExit(ZulmoEvent& event);
    void showQuestion(const QuestionVO& question);
    void exitGame();

    rt::Ref<TrainingQuestions> questions_;
    bool waiting_ = false;
    rt::ScopedConnection questionEnd_;
};
