#pragma once
// The warm-up (mode 3): endless single-player training. Each turn the player picks a level,
// answers one question of it and sees the last answer's points, the running total and the
// right answers out of all. The scores live only here.

#include "view/game/offline/TrainingGame.h"

class WarmUp : public TrainingGame {
  public:
    explicit WarmUp(rt::Ref<CanvasControl> canvas);
    ~WarmUp() override;

    void answerGiven(QuestionVO& q) override;

    /// The current turn, 1 for the first; 0 before it.
    int currQuestion = 0;
    int nCorrect = 0;
    int last_score = 0;
    int total_score = 0;

  protected:
    void onCountDownTimeout() override;
    void showChooserAgain() override;
    void onQuestionEnd() override;
    int questionNumber() const override { return currQuestion; }
    /// The chooser's figures go at once; its art stays under the overlay of a fetch.
    void levelChosen() override;

  private:
    void nextTurn();
    void showChooser();
};
