#pragma once
// The event of a list row: pressed, or selected after a hold; it carries the row.

#include <string>

#include "runtime/core/Event.h"
#include "touchlist/ITouchListItemRenderer.h"

class TouchListItemEvent : public rt::Event {
  public:
    static inline const std::string ITEM_SELECTED = "itemSelected";
    static inline const std::string ITEM_PRESS = "itemPressed";
    /// Declared for row classes; the list never raises them.
    static inline const std::string ITEM_DRAW = "itemDraw";
    static inline const std::string ITEM_CREATE = "itemCreate";

    TouchListItemEvent(std::string type, rt::Ref<ITouchListItemRenderer> renderer,
                       bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable), renderer(std::move(renderer)) {}

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<TouchListItemEvent>(*this);
    }

    rt::Ref<ITouchListItemRenderer> renderer;
};
