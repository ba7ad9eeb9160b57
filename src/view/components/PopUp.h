#pragma once
// The base of every modal dialog: a dim layer that takes every touch, the dialog's own canvas
// with the background art of its type and a close control, fades in and out, and the
// announcements POPUP_OPENED and POPUP_CLOSED on the central bus with the dialog's id. The
// creating screen adds it as its top child; it removes itself once closed.

#include "framework/Box.h"
#include "framework/CanvasControl.h"
#include "framework/EventData.h"
#include "framework/IDialog.h"
#include "framework/PointM.h"
#include "runtime/display/Sprite.h"

class PopUp : public rt::Sprite, public IDialog {
  public:
    // Types.
    static constexpr unsigned SIMPLE = 1;
    static constexpr unsigned LARGE = 2;

    // Button sets and the statuses they send.
    static constexpr unsigned OK = 1;
    static constexpr unsigned CANCEL = 2;
    static constexpr unsigned YES = 3;
    static constexpr unsigned NO = 4;
    static constexpr unsigned OK_CANCEL = 5;
    static constexpr unsigned YES_CANCEL = 6;
    static constexpr unsigned YES_NO = 7;

    static constexpr double FADE_SECONDS = 0.2;

    explicit PopUp(unsigned id = 1, unsigned type = SIMPLE);

    /// Whether the status of a POPUP_RESPONSE payload is odd (OK, YES) or even (CANCEL, NO).
    static bool isPositive(const EventData& response);
    static bool isNegative(const EventData& response);

    /// Fades out and leaves the parent; with `alert`, POPUP_CLOSED with `id` follows the fade.
    /// A dialog closes once: later calls do nothing.
    void close(int id, bool alert = true);
    /// Leaves at once with the screen it is on; POPUP_CLOSED as the close control would say
    /// it, unless the dialog has already answered.
    void dismiss() override;

    unsigned id() const { return id_; }
    CanvasControl& canvas() { return *canvas_; }
    bool closing() const { return closing_; }

    /// The content area in device units, a new rectangle at each call.
    PointM drawArea() const;
    int _x() const;
    int _y() const;
    int _width() const;
    int _height() const;
    /// The bottom of the close control, which reaches into the content area's top right corner.
    int closeBottom() const;

  private:
    unsigned id_;
    unsigned type_;
    rt::Ref<Box> dim_;
    rt::Ref<CanvasControl> canvas_;
    int bgLeft_ = 0;
    int bgTop_ = 0;
    bool closing_ = false;
    /// A close under way will say POPUP_CLOSED at the end of its fade.
    bool closingAlert_ = false;
};
