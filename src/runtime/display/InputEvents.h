/*
 * Typed events that carry host input through the display tree, each adding its own public payload
 * to Event. Stage builds them and dispatches them at a target, and listeners such as TextField and
 * SwipeGesture choose them by the type strings. Each class overrides clone() with a copy of its
 * own type, so a copy made through an Event pointer keeps the payload.
 */
#pragma once
// Pointer and key events of the display tree.

#include <cstdint>
#include <string>

#include "runtime/core/Clock.h"
#include "runtime/core/Event.h"
#include "runtime/core/Geometry.h"

namespace rt {

// Stage and local coordinates name the same point. Stage::sendPointer converts it anew for the
// object it sends to, so a MOUSE_OUT and the MOUSE_OVER after it share stageX and stageY but can
// differ in localX and localY.
class MouseEvent : public Event {
  public:
    static inline const std::string MOUSE_DOWN = "mouseDown";
    static inline const std::string MOUSE_UP = "mouseUp";
    static inline const std::string MOUSE_MOVE = "mouseMove";
    static inline const std::string MOUSE_OUT = "mouseOut";
    static inline const std::string MOUSE_OVER = "mouseOver";
    static inline const std::string CLICK = "click";

    MouseEvent(std::string type, double stageX, double stageY, Point local, Millis time)
        : Event(std::move(type), true, false),
          stageX(stageX),
          stageY(stageY),
          localX(local.x),
          localY(local.y),
          time(time) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<MouseEvent>(*this); }

    // Independent of the target's position and scale, which is why SwipeGesture measures distances
    // with this pair.
    double stageX;
    double stageY;
    /// In the target's coordinates.
    double localX;
    double localY;
    /// When the input happened, on the host's clock: a frame may run well after it.
    Millis time;
};

class KeyboardEvent : public Event {
  public:
    static inline const std::string KEY_DOWN = "keyDown";
    static inline const std::string KEY_UP = "keyUp";

    /// Key codes the hosts send.
    static constexpr std::uint32_t BACK = 16777238;
    static constexpr std::uint32_t BACKSPACE = 8;
    static constexpr std::uint32_t ENTER = 13;
    static constexpr std::uint32_t ESCAPE = 27;
    static constexpr std::uint32_t END = 35;
    static constexpr std::uint32_t HOME = 36;
    static constexpr std::uint32_t LEFT = 37;
    static constexpr std::uint32_t RIGHT = 39;
    static constexpr std::uint32_t DELETE = 46;
    static constexpr std::uint32_t A = 65;

    // Stage passes ctrlKey for KEY_DOWN; its KEY_UP events keep the default false.
    KeyboardEvent(std::string type, std::uint32_t keyCode, bool ctrlKey = false)
        : Event(std::move(type), true, true), keyCode(keyCode), ctrlKey(ctrlKey) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<KeyboardEvent>(*this); }

    std::uint32_t keyCode;
    bool ctrlKey;
};

/// Typed text (UTF-8) for the object with focus.
class TextEvent : public Event {
  public:
    static inline const std::string TEXT_INPUT = "textInput";
    TextEvent(std::string type, std::string text)
        : Event(std::move(type), true, true), text(std::move(text)) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<TextEvent>(*this); }
    std::string text;
};

// Adds no payload and inherits Event's constructors, so the sender passes the Event flags itself,
// as Stage::setFocus does.
class FocusEvent : public Event {
  public:
    static inline const std::string FOCUS_IN = "focusIn";
    static inline const std::string FOCUS_OUT = "focusOut";
    using Event::Event;
    std::unique_ptr<Event> clone() const override { return std::make_unique<FocusEvent>(*this); }
};

}  // namespace rt
