#pragma once
// A press button of a canvas layer: not a display object but a record of its place, its up
// and down looks, its handler and its hit-map id. The press area is the up image's rectangle.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/EventData.h"
#include "runtime/core/Geometry.h"
#include "runtime/display/BitmapData.h"

/// What a press runs: the button's data when it is truthy, else std::monostate (no argument).
using CanvasHandler = std::function<void(const EventData& data)>;

class CanvasButton {
  public:
    /// The empty placeholder: (0, 0), no images, no handler, id 0, no data, not a toggle.
    CanvasButton() = default;
    CanvasButton(int x, int y, rt::Ref<rt::BitmapData> upState, rt::Ref<rt::BitmapData> downState,
                 CanvasHandler handler, std::uint32_t id, EventData data, bool toogle);

    int x = 0;
    int y = 0;
    rt::Ref<rt::BitmapData> upState;
    rt::Ref<rt::BitmapData> downState;
    CanvasHandler handler;
    bool issetHandler = false;
    bool toogle = false;
    bool isToogled = false;
    std::uint32_t id = 0;
    EventData data;
    rt::Point position;
    /// The sheet region of the up look; empty for a bitmap button.
    std::string name;

    /// The up image's rectangle on the layer.
    rt::Rect upRect() const;
    /// Runs the handler (when there is one) with the data when truthy, else with no argument.
    void press() const;

    /// Truthy: anything but none, 0, NaN, the empty text, a null or false JSON value or a null
    /// row; any JSON object or array and any {status, id} pair is truthy.
    static bool truthy(const EventData& data);
};
