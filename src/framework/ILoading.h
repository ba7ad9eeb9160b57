#pragma once
// What the model and the waiting screens need of the loading overlay registered as "loading":
// the busy overlay with its status line and its watchdog callback.

#include <functional>
#include <string>

#include "runtime/core/Registration.h"

class ILoading {
  public:
    virtual ~ILoading() = default;

    /// Shows the overlay; `position` below 0 centres the band. Returns the overlay itself.
    virtual ILoading& show(bool topbar = false, int position = -1, bool timeout = true) = 0;
    virtual void hide() = 0;
    /// Sets the status line to `loadingInfo` + `sufix` and restarts the watchdog count.
    virtual void setText(const std::string& loadingInfo, const std::string& sufix = "...") = 0;
    /// Runs `callback` at watchdog tick `timeout`; the overlay closes after it unless it
    /// showed the overlay again. When the returned handle goes, the callback is no longer called
    /// (the overlay still closes at that tick).
    [[nodiscard]] virtual rt::Registration setCallback(int timeout,
                                                       std::function<void()> callback) = 0;
    /// Leaves the screen's header uncovered (true) or covers it again (false).
    virtual void setTopbar(bool topbar) = 0;
};
