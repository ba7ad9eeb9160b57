#pragma once
// The pass-the-device chooser: the players' standings with the player whose turn it is in
// green, and the six levels at the bottom of the screen without a time limit.

#include <vector>

#include "model/vo/RankedUserModel.h"
#include "runtime/display/TextField.h"
#include "view/game/IDifficulty.h"

class CanvasControl;
class IGame;

class QuizDificultyPlayPass : public IDifficulty {
  public:
    /// With 4 players the choose-difficulty label makes way for the rows.
    static constexpr int LABEL_BELOW_PLAYERS = 4;

    /// `question`: the turn number (1 to 5); `data`: the players in standings order.
    QuizDificultyPlayPass(IGame& game, CanvasControl& canvas, int question,
                          const std::vector<RankedUserModel>& data);
    ~QuizDificultyPlayPass() override;

    void destroy() override {}
    void update(const nlohmann::json&) override {}

    bool showsLabel() const { return showsLabel_; }
    const rt::TextField& questionField() const { return *question_; }
    /// Per row: the place and name, then the score.
    const std::vector<rt::Ref<rt::TextField>>& rowFields() const { return rows_; }

  private:
    IGame& game_;
    bool showsLabel_ = false;
    rt::Ref<rt::TextField> question_;
    std::vector<rt::Ref<rt::TextField>> rows_;
};
