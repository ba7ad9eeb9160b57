#pragma once
// The online screen after question 5 while the server prepares the final results: an avatar,
// a waiting bar that signals 5, and a sign-out 30 seconds after it was built unless `distroy`
// came first.

#include <optional>

#include "runtime/core/Clock.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Signal.h"
#include "runtime/image/PictureView.h"

class BarTimerSimple;
class CanvasControl;
namespace rt {
class Sprite;
}

class QuizRoundWaiting : public rt::RefCounted {
  public:
    static constexpr int TIMEOUT_ID = 5;
    static constexpr rt::Millis SIGN_OUT_AFTER = 30000;
    static constexpr int AVATAR_SIZE = 120;

    QuizRoundWaiting(rt::Sprite& parent, CanvasControl& canvas, int timeout);
    ~QuizRoundWaiting() override;

    /// Cancels the sign-out fallback.
    void distroy();

    /// The avatar index for a uniform draw `random` in [0, 1) among `count` avatars: any but
    /// the first; the only one of a table of one, none of an empty table.
    static std::optional<int> pickAvatar(int count, double random);

    rt::Signal<int>& timeOutSignal() const;

    BarTimerSimple& bar() const { return *bar_; }
    bool fallbackPending() const { return fallback_.pending(); }
    const rt::PictureView* picture() const { return picture_.get(); }

  private:
    void drawPicture();

    CanvasControl& canvas_;
    rt::Ref<BarTimerSimple> bar_;
    rt::Ref<rt::PictureView> picture_;
    rt::ScopedCall fallback_;
    int pictureY_ = 0;
};
