#pragma once
// The busy overlay every screen shares (registered as "loading"): dims the screen and takes
// its touches, shows a white band with the spinner and a status line, and runs the one-second
// watchdog that is the time-out of every wait behind it. Sizes are screen pixels: it lives on
// the top display level, which is not scaled.

#include <functional>
#include <string>

#include "framework/Box.h"
#include "framework/ILoading.h"
#include "runtime/core/Timer.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "view/components/LoaderIcon.h"

class Loading : public rt::Sprite, public ILoading {
  public:
    static constexpr int DEFAULT_CALLBACK_TICK = 20;
    /// The count at which the player is warned, and the one at which the player is signed out.
    static constexpr int WARNING_TICK = 25;
    static constexpr int SIGN_OUT_TICK = 35;
    /// Entry of the texts table the warning shows.
    static constexpr int WARNING_TEXT = 22;
    static constexpr rt::Millis TICK_MS = 1000;

    Loading();

    ILoading& show(bool topbar = false, int position = -1, bool timeout = true) override;
    void hide() override;
    void setText(const std::string& loadingInfo, const std::string& sufix = "...") override;
    [[nodiscard]] rt::Registration setCallback(int timeout,
                                               std::function<void()> callback) override;
    void setTopbar(bool topbar) override;
    /// Fades out and leaves the parent, unless already fully transparent.
    void remove();

    bool watchdogRunning() const { return timer_->running(); }
    const rt::TextField& infoField() const { return *infoField_; }

  private:
    void onTick(rt::TimerEvent& event);
    void runCallback();

    int timerTicks_ = 0;
    int callbackTimeout_ = DEFAULT_CALLBACK_TICK;
    std::function<void()> callback_;
    /// Counts callbacks set, so a handle drops only its own.
    int callbacks_ = 0;
    /// Counts calls of show(), so the watchdog can tell whether a callback showed the overlay.
    int shows_ = 0;
    rt::Ref<rt::Timer> timer_;
    rt::Ref<Box> bg_;
    rt::Ref<Box> loader_;
    rt::Ref<LoaderIcon> loadingAnim_;
    rt::Ref<rt::TextField> infoField_;
};
