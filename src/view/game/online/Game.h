#pragma once
// The online round controller: plays the game server's 120-second rounds (five questions 20
// seconds apart, a ranking after each of the first four, the final list after the fifth),
// joining a running round at its next question when more than 40 seconds remain.
//
// Its two process-wide values (GameValues, which it inherits) are read across the game long
// before any round runs: the mode the player chose and the last known number of players
// online. Many parts include this header for them alone, so it names the screens only by
// declaration.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "framework/GameValues.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Registration.h"
#include "runtime/core/Signal.h"
#include "view/game/GameModes.h"
#include "view/game/IGame.h"

class QuestionVO;
class QuizRoundScores;
class RankedUserModel;
class ZulmoEvent;
namespace rt {
class Event;
}

class Game : public GameModes, public IGame, public GameValues {
  public:
    static constexpr int ROOM = 1;
    static constexpr int LEVELS = 6;
    static constexpr int QUESTIONS = 5;
    static constexpr int ROUND_SECONDS = 120;
    static constexpr int QUESTION_SECONDS = 20;
    /// A running round is joined only with more than this many seconds to the next one.
    static constexpr int JOIN_ABOVE = 40;
    static constexpr int CHOOSER_SECONDS = 6;
    static constexpr int ANSWER_SECONDS = 6;
    static constexpr int QUESTION_DELAY = 2;
    /// From the choice to the ranking step.
    static constexpr int RANKING_AFTER = 10;
    static constexpr int RANKING_LIMIT = 10;
    static constexpr int FINAL_LIMIT = 20;
    static constexpr int FINAL_LIST_SECONDS = 20;
    /// The waiting screen's bar and, 10 s after it, the final time-out.
    static constexpr int WAITING_SECONDS = 4;
    static constexpr int FINAL_TIMEOUT_AFTER_WAIT = 10;
    static constexpr int WARNING_EXIT_SECONDS = 2;
    /// Watchdog ticks of the join's overlay: ask again, then give up.
    static constexpr int RETRY_TICK = 6;
    static constexpr int GIVE_UP_TICK = 10;
    /// Texts 22 ("There are some issues with server connection!") and 26 ("You went out of
    /// the round!").
    static constexpr int SERVER_ISSUES_TEXT = 22;
    static constexpr int LEFT_ROUND_TEXT = 26;

    /// The join: the overlay, the listeners, the room and the time request.
    explicit Game(rt::Ref<CanvasControl> canvas);
    ~Game() override;

    void questionDificultySet(int level, int extraTime = 0) override;
    rt::Sprite& sprite() override { return *this; }
    void answerGiven(QuestionVO& q) override;

    /// Entry n - 1 of the level's list, n being the room's question number; none when missing.
    std::optional<QuestionVO> getQuestion(int level) const;
    /// Stops listening for the ranking after a question.
    void cancelTempResults();

    /// The question number a player joins at with `seconds` to the next round, or none.
    static std::optional<int> joinedQuestion(int seconds);
    /// The text a joining player's count-down shows.
    static std::string joiningText(int question);
    /// What the own row shares from the final list.
    static std::string shareDescription(const RankedUserModel& own);

    const std::vector<QuestionVO>& questions(int level) const { return questions_.at(level - 1); }
    int extraTime() const { return extraTime_; }
    bool roundResultsArrived() const { return roundResultsArrived_; }
    QuizRoundScores* quizScores() const { return quizScores_.get(); }

  private:
    void initCallback();
    void giveUp();
    void timeToNextRoundArrive(int seconds, int milliseconds, int round);
    void roundStart(std::optional<int> round);
    void questionsArrived(ZulmoEvent& event);
    void roundQuestion();
    void roundLeader(ZulmoEvent& event);
    void gotoRoundTempScores();
    void roundResultTemporary(ZulmoEvent& event);
    void newQuestionTimerEvent();
    /// Puts the game's question number back after the server's question push moved it.
    void keepQuestion();
    void roundResult(int round);
    void roundResultArrived(ZulmoEvent& event);
    void answerSaved(ZulmoEvent& event);
    void questionTimeout(int id);
    void finalRoundTimeOut();
    void itemSelected(ZulmoEvent& event);
    void onExitGame(ZulmoEvent& event);
    void onDeactivate(rt::Event& event);
    void goExitGame();
    /// Stops hearing everything and drops every pending timer.
    void stopAll();
    void listenToBar(rt::Signal<int>& signal);
    void listenForItems(bool on);

    std::array<std::vector<QuestionVO>, LEVELS> questions_;
    int extraTime_ = 0;
    bool roundResultsArrived_ = true;
    /// The game has been left: a second exit does nothing.
    bool left_ = false;
    /// A time reply has been acted on (or a round began before one came).
    bool timeReplied_ = false;
    bool choosersMade_ = false;
    /// The question a local start begins at, kept apart from the room's number, which the
    /// server's question push may change during the count-down.
    int joinedAt_ = 0;
    /// The round's question number n from the round start on, which the game keeps in the room:
    /// its own steps, shifted by a slow questions reply, decide it, not the server's question
    /// push (10 s into each question), which would make a late game skip one. 0 before a round.
    int question_ = 0;
    rt::Ref<QuizRoundScores> quizScores_;
    rt::ScopedCall roundStartTimer_;
    rt::ScopedCall newQuestionTimer_;
    rt::ScopedCall rankingStep_;
    rt::ScopedCall finalRoundTimer_;
    rt::ScopedCall warningExit_;
    std::vector<rt::ScopedConnection> signals_;
    rt::ScopedConnection roundResultSignal_;
    std::vector<rt::ScopedConnection> bars_;
    /// The bus and application events heard while the game plays.
    std::vector<rt::Registration> registrations_;
    /// Heard only while a ranking request of the round is pending.
    rt::Registration temporaryResults_;
    rt::Registration items_;
    rt::Registration waitCallback_;
};
