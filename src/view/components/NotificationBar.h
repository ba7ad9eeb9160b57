#pragma once
// The message strip every screen shares (registered as "notification"): slides in from the top
// edge, stays a given number of seconds and slides out; a tap slides it out at once. Laid out
// in device units, then scaled as a whole by 2 on large screens. The message field spans the
// part of the bar that shows, and a message too long for it shrinks to fit.

#include <cstdint>
#include <string>

#include "framework/INotification.h"
#include "framework/PointM.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

class NotificationBar : public rt::Sprite, public INotification {
  public:
    // Statuses.
    static constexpr int ERROR = 0;
    static constexpr int SUCCESS = 1;
    static constexpr int DEFAULT = 2;

    static constexpr double HEIGHT = 40;
    static constexpr double SLIDE_IN_SECONDS = 0.7;
    static constexpr double SLIDE_OUT_SECONDS = 0.4;
    /// Space between the message field and the bar's visible edges, in design units.
    static constexpr double MARGIN = 10;
    /// Long messages shrink to fit down to this size, in design units.
    static constexpr int SMALLEST_TEXT_SIZE = 8;

    NotificationBar();

    void notify(const std::string& message, int status = DEFAULT, double seconds = 4,
                double delay = 0, bool bottom = false) override;

    /// The bar's own scale: 2 on screens more than 720 pixels wide and 1280 high, else 1.
    double barScale() const { return s_; }
    const rt::TextField& messageTx() const { return *messageTx_; }

  private:
    void onTap(rt::MouseEvent& event);
    /// Where the bar waits while no message shows.
    double parkedY() const;
    double shownY() const;
    /// Where a message slides out to.
    double outY() const;
    void drawBackground(std::uint32_t color);
    void fitMessage();

    rt::Ref<rt::TextField> messageTx_;
    PointM pos_;
    bool bottom_ = false;
    double s_ = 1;
    double styleSize_ = 0;
};
