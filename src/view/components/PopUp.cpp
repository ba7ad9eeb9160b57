/*
 * Builds a centred dialog over a dimmed screen, fades it in, and takes it down in one of two ways:
 * close() fades first and finishes in the tween's completion, while dismiss() finishes at once and
 * can overtake a fade under way. Both share closing_ and closingAlert_, which decide who still
 * owes the closing announcement.
 */
#include "view/components/PopUp.h"

#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "init/resources/R.h"
#include "view/components/Motion.h"

namespace {

constexpr double DIM_ALPHA = 0.5;
constexpr int BACKGROUND_WIDTH = 320;
constexpr int CLOSE_RIGHT = 24;
constexpr int CLOSE_TOP = 16;
constexpr int AREA_LEFT = 15;
constexpr int AREA_TOP = 26;
constexpr int AREA_WIDTH = 290;
constexpr int SIMPLE_AREA_HEIGHT = 240;
constexpr int LARGE_AREA_HEIGHT = 305;

void announce(const std::string& type, int id) {
    ZulmoEvent event(type, id);
    CentralEventSystem::singleton().dispatchEvent(event);
}

// A payload that is not a StatusId has no status, so isPositive() and isNegative() are both false
// for it: one is not the negation of the other.
std::optional<int> statusOf(const EventData& response) {
    if (const auto* pair = std::get_if<StatusId>(&response)) {
        return pair->status;
    }
    return std::nullopt;
}

}  // namespace

PopUp::PopUp(unsigned id, unsigned type) : id_(id), type_(type) {
    setAlpha(0);
    const rt::Rect& background = type == SIMPLE ? R::PopupBg : R::backGroundPopUp;
    const double width = CORE::stageWidthDevice();
    const double height = CORE::stageHeightDevice();
    const int f = Device::f;

    dim_ = rt::make<Box>(width, height, Colors::black, DIM_ALPHA);
    addChild(dim_);

    canvas_ = rt::make<CanvasControl>(width, height);
    // Centred in device pixels: with a width of 720 and f 2, the art is 640 wide and starts at 40.
    bgLeft_ = static_cast<int>((width - BACKGROUND_WIDTH * f) / 2);
    bgTop_ = static_cast<int>((height - background.height * f) / 2);
    canvas_->drawSheet(bgLeft_, bgTop_, background);
    canvas_->setAlpha(0);
    // The handler holds the dialog weakly because the dialog owns the canvas that keeps the
    // button; a strong reference would close a cycle.
    canvas_->createSheetButton(bgLeft_ + (BACKGROUND_WIDTH - CLOSE_RIGHT) * f,
                               bgTop_ + CLOSE_TOP * f, R::btClosePopUpUp, R::btClosePopUpDown,
                               [self = rt::WeakRef<PopUp>(this)](const EventData&) {
                                   if (auto popup = self.lock()) {
                                       popup->close(static_cast<int>(popup->id()));
                                   }
                               });
    addChild(canvas_);

    Motion::alpha(*this, 1, FADE_SECONDS);
    Motion::alpha(*canvas_, 1, FADE_SECONDS);
    // Sent from the constructor, so listeners run before the caller can add the dialog to a
    // parent.
    announce(ZulmoEvent::POPUP_OPENED, static_cast<int>(id_));
}

bool PopUp::isPositive(const EventData& response) {
    const auto status = statusOf(response);
    return status && *status % 2 != 0;
}

bool PopUp::isNegative(const EventData& response) {
    const auto status = statusOf(response);
    return status && *status % 2 == 0;
}

void PopUp::close(int id, bool alert) {
    if (closing_) {
        return;
    }
    closing_ = true;
    closingAlert_ = alert;
    // Stops a fade-in still running, which would otherwise pull against the fade-out.
    Motion::kill(*this);
    Motion::kill(*canvas_);
    Motion::alpha(*this, 0, FADE_SECONDS);
    Motion::alpha(*canvas_, 0, FADE_SECONDS,
                  {.onComplete = [self = rt::WeakRef<PopUp>(this), id, alert] {
                      // Holds the dialog until the end of the handler, as a listener or
                      // removeChild() may drop the last other reference.
                      rt::Ref<PopUp> popup = self.lock();
                      if (!popup) {
                          return;
                      }
                      if (alert) {
                          announce(ZulmoEvent::POPUP_CLOSED, id);
                      }
                      if (popup->parent()) {
                          popup->parent()->removeChild(popup.get());
                      }
                  }});
}

void PopUp::dismiss() {
    rt::Ref<PopUp> keep(this);
    // Killing the canvas tween also drops its completion, so an announcement that close() still
    // owed is made here. After close(id, false) nothing is owed and none is sent.
    const bool alert = !closing_ || closingAlert_;
    // Set before announcing, so a listener that calls close() gets no second fade.
    closing_ = true;
    Motion::kill(*this);
    Motion::kill(*canvas_);
    if (alert) {
        announce(ZulmoEvent::POPUP_CLOSED, static_cast<int>(id_));
    }
    if (parent()) {
        parent()->removeChild(this);
    }
}

PointM PopUp::drawArea() const {
    return PointM(_x(), _y(), _width(), _height(), false);
}

int PopUp::_x() const {
    return bgLeft_ + AREA_LEFT * Device::f;
}

int PopUp::_y() const {
    return bgTop_ + AREA_TOP * Device::f;
}

int PopUp::_width() const {
    return AREA_WIDTH * Device::f;
}

int PopUp::closeBottom() const {
    return bgTop_ + (CLOSE_TOP + static_cast<int>(R::btClosePopUpUp.height)) * Device::f;
}

// Every type but SIMPLE gets the large area, matching the constructor's choice of background; with
// f 2 the heights are 480 and 610.
int PopUp::_height() const {
    return (type_ == SIMPLE ? SIMPLE_AREA_HEIGHT : LARGE_AREA_HEIGHT) * Device::f;
}
