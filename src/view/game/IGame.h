#pragma once
// What the step screens of a game call on the running mode: the chosen level, the mode's own
// display container for their text fields and widgets, and the answer to a question.

class QuestionVO;
namespace rt {
class Sprite;
}

class IGame {
  public:
    virtual ~IGame() = default;

    /// The player chose `level` (1 to 6), or the online chooser ran out; `extraTime` is the
    /// whole seconds left on the online chooser (0 from the offline choosers and on time-out).
    virtual void questionDificultySet(int level, int extraTime = 0) = 0;
    /// The mode itself.
    virtual rt::Sprite& sprite() = 0;
    /// The question screen's answer, once per question, with `answerGiven` (0 to 3, or -1 when
    /// the time ran out) and `answerTime` set.
    virtual void answerGiven(QuestionVO& q) = 0;
};
