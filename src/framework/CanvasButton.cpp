/*
 * Keeps what one canvas button needs and answers a press with a callback. The constructor takes
 * over the images, handler and data, and records in issetHandler whether a handler was given.
 * press() goes by that flag, then lets truthy() choose between passing the data on and passing an
 * empty payload.
 */
#include "framework/CanvasButton.h"

#include <cmath>

#include "framework/Truthy.h"

// issetHandler reads this->handler because the parameter of that name is already moved from; this
// relies on handler being declared before issetHandler in the class.
CanvasButton::CanvasButton(int x, int y, rt::Ref<rt::BitmapData> upState,
                           rt::Ref<rt::BitmapData> downState, CanvasHandler handler,
                           std::uint32_t id, EventData data, bool toogle)
    : x(x),
      y(y),
      upState(std::move(upState)),
      downState(std::move(downState)),
      handler(std::move(handler)),
      issetHandler(static_cast<bool>(this->handler)),
      toogle(toogle),
      id(id),
      data(std::move(data)),
      position{double(x), double(y)} {}

rt::Rect CanvasButton::upRect() const {
    if (!upState) {
        return {double(x), double(y), 0, 0};
    }
    return {double(x), double(y), double(upState->width()), double(upState->height())};
}

void CanvasButton::press() const {
    if (!issetHandler) {
        return;
    }
    if (truthy(data)) {
        handler(data);
    } else {
        handler(EventData{});
    }
}

bool CanvasButton::truthy(const EventData& data) {
    struct Test {
        bool operator()(std::monostate) const { return false; }
        bool operator()(int v) const { return v != 0; }
        bool operator()(double v) const { return v != 0 && !std::isnan(v); }
        bool operator()(const std::string& v) const { return !v.empty(); }
        bool operator()(const nlohmann::json& v) const { return isTruthy(v); }
        bool operator()(const std::shared_ptr<EventRecord>& v) const { return v != nullptr; }
        bool operator()(const StatusId&) const { return true; }
        bool operator()(const std::shared_ptr<nlohmann::json>& v) const { return v != nullptr; }
    };
    return std::visit(Test{}, data);
}
