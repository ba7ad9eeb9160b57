#pragma once
// Pass-the-device (mode 1): two to four named players share the device and take turns, five
// questions each; the standings are shown before every turn and as a final list, after which
// the same players start again from zero. The scores live only here.

#include <memory>
#include <string>
#include <vector>

#include "model/vo/RankedUserModel.h"
#include "runtime/core/Signal.h"
#include "view/game/offline/TrainingGame.h"

class QuizRoundScores;
class QuizSelectPlayers;
class QuizUsersNames;

class PlayAndPass : public TrainingGame {
  public:
    static constexpr int MAX_PLAYERS = 4;
    static constexpr int ROUNDS = 5;
    static constexpr int FINAL_LIST_SECONDS = 10;

    explicit PlayAndPass(rt::Ref<CanvasControl> canvas);
    ~PlayAndPass() override;

    void answerGiven(QuestionVO& q) override;
    void destroy() override;
    /// From the names screen: one player per name, in order, then the first turn.
    void usersNamesDefined(const std::vector<std::string>& names);

    /// The players in entry order.
    std::vector<RankedUserModel> userScores;
    /// The question round, 1 to 5; 6 once the game is over.
    int currQuestion = 1;
    /// Index in entry order of the player whose turn it is; -1 before the first turn.
    int currUser = -1;

    QuizSelectPlayers* selectPlayers() const { return selectPlayers_.get(); }
    QuizUsersNames* usersNames() const { return usersNames_.get(); }
    QuizRoundScores* finalList() const { return finalList_.get(); }
    /// The players by score, ties in entry order, with `pos` set from 1.
    std::vector<RankedUserModel> standings();

  protected:
    void onCountDownTimeout() override;
    void showChooserAgain() override;
    void onQuestionEnd() override;
    int questionNumber() const override { return currQuestion; }
    std::string playerName() const override;

  private:
    void onUsersSelected(ZulmoEvent& event);
    void onBackToUserSelection(ZulmoEvent& event);
    void showPlayerCount();
    void nextTurn();
    void showChooser(const std::vector<RankedUserModel>& standing);
    void showFinalList(const std::vector<RankedUserModel>& standing);
    void onFinalListEnd();
    void forgetScreens();

    std::unique_ptr<QuizSelectPlayers> selectPlayers_;
    std::unique_ptr<QuizUsersNames> usersNames_;
    rt::Ref<QuizRoundScores> finalList_;
    rt::ScopedConnection finalListEnd_;
};
