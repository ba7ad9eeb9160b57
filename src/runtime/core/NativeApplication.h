#pragma once
// The running application as the platform sees it: "activate", "deactivate" and "exiting"
// events, the keep-awake and full-screen wishes, and the request to exit that the host obeys.

#include "runtime/core/EventDispatcher.h"

namespace rt {

class NativeApplication : public EventDispatcher {
  public:
    static NativeApplication& instance();

    /// Asks the host to end the run after the current frame; "exiting" is sent first.
    void exit(int status = 0);
    bool exitRequested() const { return exitRequested_; }
    int exitStatus() const { return exitStatus_; }

    void setKeepAwake(bool on) { keepAwake_ = on; }
    bool keepAwake() const { return keepAwake_; }
    void setFullScreen(bool on) { fullScreen_ = on; }
    bool fullScreen() const { return fullScreen_; }

    /// Host notices of the application going to the foreground or background.
    void activate();
    void deactivate();

    /// Back to the start state (tests).
    void reset();

  private:
    bool exitRequested_ = false;
    int exitStatus_ = 0;
    bool keepAwake_ = false;
    bool fullScreen_ = false;
};

}  // namespace rt
