#pragma once
// The count-down pop-up before a game, with a back button: one tick a second down to 0, then
// COUNT_DOWN_TIMEOUT (online first the "Setting up round" overlay, which signs the player out
// when nothing hides it). A round-start push from the game server stops it without time-out.

#include <string>

#include "runtime/core/Clock.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Signal.h"
#include "runtime/core/Timer.h"
#include "runtime/display/TextField.h"

class CanvasControl;
namespace rt {
class Sprite;
}

class QuizCountDown : public rt::RefCounted {
  public:
    /// Counts at or above this show their start value only.
    static constexpr int SHOWN_BELOW = 118;
    /// Text 33, "Setting up round", and text 34, the give-up message.
    static constexpr int SETTING_UP_TEXT = 33;
    static constexpr int GIVE_UP_TEXT = 34;
    /// The overlay's watchdog tick of the give-up.
    static constexpr int GIVE_UP_TICK = 10;

    QuizCountDown(rt::Sprite& parent, CanvasControl& canvas, int seconds);
    ~QuizCountDown() override;

    /// Starts the ticking. A count of 0 ends at the next turn of the loop.
    void startTimer();
    void setInfoText(const std::string& text);
    void stopTimer();
    void destroy();

    int remaining() const { return remaining_; }
    bool running() const;
    const rt::TextField& countLabel() const { return *count_; }
    const rt::TextField& infoField() const { return *info_; }

  private:
    void onTick();
    void onEnd();

    int remaining_;
    rt::Ref<rt::Timer> timer_;
    rt::ScopedCall zeroEnd_;
    rt::Ref<rt::TextField> count_;
    rt::Ref<rt::TextField> info_;
    rt::ScopedConnection roundStart_;
};
