#pragma once
// The question screen of every mode: the question on its panel, four answers that fade in
// after the question delay, a 6-second answer bar, the result boxes and the points, and online
// the joker that hides two wrong answers. It reports one answer (or -1) to the mode.

#include <array>
#include <optional>
#include <string>

#include "model/UserModel.h"
#include "model/vo/QuestionVO.h"
#include "runtime/core/Clock.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Signal.h"
#include "runtime/display/TextField.h"

class BarTimer;
class Box;
class CanvasControl;
class IGame;

class QuizQuestion : public rt::RefCounted {
  public:
    static constexpr int ANSWERS_GROUP = 2;
    static constexpr int JOKER_GROUP = 3;
    static constexpr double FADE_SECONDS = 0.4;
    static constexpr double FADE_STAGGER = 0.1;
    /// After the question delay, the answers (and the joker) become pressable.
    static constexpr double UNLOCK_AFTER_DELAY = 0.8;
    static constexpr double BLINK_SECONDS = 0.3;
    /// Text 12, "No Jokers available!".
    static constexpr int NO_JOKERS_TEXT = 12;

    /// With no question the screen draws nothing and reports nothing.
    QuizQuestion(IGame& game, CanvasControl& canvas, std::optional<QuestionVO> q, int seconds,
                 int questionDelay, const std::string& playerName = "");
    ~QuizQuestion() override;

    /// While the question's timer is pending: locks the answers and the joker, stops the bar
    /// and drops the timer, so no missing answer is reported.
    void destroy();

    /// Raised with the question's id when the bar empties without having been stopped.
    rt::Signal<int> barTimeOutSignal;
    /// Raised when the question's timer ends, with whether an answer was taken.
    rt::Signal<bool> timeOutSignal;

    bool isAnswerGiven = false;
    const std::optional<QuestionVO>& question() const { return q_; }
    const std::array<rt::Ref<rt::TextField>, 4>& ansFinal() const { return ansFinal_; }
    const Box* correctBox() const { return correct_.get(); }
    const Box* wrongBox() const { return wrong_.get(); }
    const BarTimer* barTimer() const { return barTimer_.get(); }
    bool timerPending() const { return timer_.pending(); }

  private:
    void draw(const std::string& playerName);
    void drawPanel(int top, const std::string& playerName);
    void drawAnswers(int top);
    void drawBar(int top);
    void appear();
    void onAnswer(int index);
    void onTimerEnd();
    void onJoker();
    void showResult(int index);
    void blink(Box& box);

    IGame& game_;
    CanvasControl& canvas_;
    rt::Ref<UserModel> user_;
    std::optional<QuestionVO> q_;
    int seconds_;
    int delay_;
    bool online_;
    std::array<rt::Ref<rt::TextField>, 4> ansFinal_;
    std::array<rt::Point, 4> ansFinalPos_;
    rt::Ref<Box> correct_;
    rt::Ref<Box> wrong_;
    rt::Ref<BarTimer> barTimer_;
    rt::ScopedCall timer_;
    rt::ScopedCall unlock_;
};
