#pragma once
// The online difficulty chooser: six level buttons, a limit of some seconds (6 from the online
// game) with a thin bar, and the round leader's, the promotion zone's and the player's own
// round score. A press hands over its level and the whole seconds not used; no press, level 3
// and nothing.

#include "runtime/core/Timer.h"
#include "runtime/display/TextField.h"
#include "view/game/IDifficulty.h"

class BarTimerSimple;
class CanvasControl;
class IGame;

class QuizDificulty : public IDifficulty {
  public:
    /// The level handed over on a time-out.
    static constexpr int DEFAULT_LEVEL = 3;

    QuizDificulty(IGame& game, CanvasControl& canvas, int seconds);
    ~QuizDificulty() override;

    void destroy() override;
    /// my_score, leader_score and promotion_zone of the round-points reply.
    void update(const nlohmann::json& values) override;

    int difficulty = DEFAULT_LEVEL;

    const rt::TextField& leaderField() const { return *leader_; }
    const rt::TextField& promotionField() const { return *promotion_; }
    const rt::TextField& myScoreField() const { return *myScore_; }
    const rt::TextField& questionField() const { return *question_; }
    const BarTimerSimple& bar() const { return *bar_; }

  private:
    void onLevel(int level);
    void onTimeOut();
    void close(int level, int extraTime);

    IGame& game_;
    CanvasControl& canvas_;
    int seconds_;
    rt::Ref<rt::Timer> timer_;
    rt::Ref<rt::TextField> leader_;
    rt::Ref<rt::TextField> promotion_;
    rt::Ref<rt::TextField> myScore_;
    rt::Ref<rt::TextField> question_;
    rt::Ref<BarTimerSimple> bar_;
};
