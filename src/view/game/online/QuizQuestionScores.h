#pragma once
// The online ranking after each of questions 1 to 4: the round's top rows and a waiting bar
// that signals 4 when it has run out.

#include <vector>

#include "model/vo/RankedUserModel.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Signal.h"

class BarTimerSimple;
class CanvasControl;
class ZulmoList;
namespace rt {
class Sprite;
}

class QuizQuestionScores : public rt::RefCounted {
  public:
    static constexpr int TIMEOUT_ID = 4;

    QuizQuestionScores(rt::Sprite& parent, CanvasControl& canvas,
                       const std::vector<RankedUserModel>& list, int timeout);
    ~QuizQuestionScores() override;

    /// The bar's signal: TIMEOUT_ID once it has run out.
    rt::Signal<int>& timeOutSignal() const;

    ZulmoList& list() const { return *list_; }
    BarTimerSimple& bar() const { return *bar_; }

  private:
    rt::Ref<BarTimerSimple> bar_;
    rt::Ref<ZulmoList> list_;
};
