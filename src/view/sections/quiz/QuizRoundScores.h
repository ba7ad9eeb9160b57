#pragma once
// The final list of a game (online round, or pass-the-device standings) with a waiting bar
// that signals 2; online, with an own row, the player's statistics pop-up and the round's
// achievements. It ends by asking for the player's profile again.

#include <optional>
#include <vector>

#include "model/vo/RankedUserModel.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Signal.h"

class BarTimerSimple;
class CanvasControl;
class SimplePopUp;
class ZulmoList;
namespace rt {
class Sprite;
}

class QuizRoundScores : public rt::RefCounted {
  public:
    static constexpr int TIMEOUT_ID = 2;
    static constexpr int POPUP_ID = 1;
    static constexpr int DEFAULT_TIMEOUT = 20;

    QuizRoundScores(rt::Sprite& parent, CanvasControl& canvas,
                    const std::vector<RankedUserModel>& list,
                    const std::optional<RankedUserModel>& own, int timeout = DEFAULT_TIMEOUT);
    ~QuizRoundScores() override;

    /// The cup variant: first place, and one more game won makes a multiple of 10.
    static bool cupVariant(int position, int gamesWon);
    /// The achievements of a round's own row, through the games service.
    static void reportAchievements(const RankedUserModel& own);

    rt::Signal<int>& timeOutSignal() const;

    ZulmoList& list() const { return *list_; }
    BarTimerSimple& bar() const { return *bar_; }
    /// The statistics pop-up, when an own row was given.
    SimplePopUp* popUp() const { return popUp_.get(); }

  private:
    void showStatistics(rt::Sprite& parent, const RankedUserModel& own);

    rt::Ref<BarTimerSimple> bar_;
    rt::Ref<ZulmoList> list_;
    rt::Ref<SimplePopUp> popUp_;
};
