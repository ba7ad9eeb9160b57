#pragma once
// The warm-up's difficulty chooser: the last answer's points, the warm-up's total and the
// right answers out of all, and the six levels without a time limit.

#include "runtime/display/TextField.h"
#include "view/game/IDifficulty.h"

class CanvasControl;
class IGame;

class QuizDificultyWarmUp : public IDifficulty {
  public:
    /// `question`: the number of the question about to be asked.
    QuizDificultyWarmUp(IGame& game, CanvasControl& canvas, int question);
    ~QuizDificultyWarmUp() override;

    void destroy() override {}
    /// last_answer, section_score, correct_answers and total_answers.
    void update(const nlohmann::json& values) override;

    const rt::TextField& lastAnswerField() const { return *lastAnswer_; }
    const rt::TextField& totalField() const { return *total_; }
    const rt::TextField& rightAnswersField() const { return *rightAnswers_; }
    const rt::TextField& questionField() const { return *question_; }

  private:
    IGame& game_;
    rt::Ref<rt::TextField> lastAnswer_;
    rt::Ref<rt::TextField> total_;
    rt::Ref<rt::TextField> rightAnswers_;
    rt::Ref<rt::TextField> question_;
};
