/*
 * Adds a payload to rt::Event and copies it in clone(), so a repeated dispatch carries the same
 * data.
 */
#include "framework/ItemEvent.h"

ItemEvent::ItemEvent(std::string type, EventData data, bool bubbles, bool cancellable)
    : rt::Event(std::move(type), bubbles, cancellable), data(std::move(data)) {}

std::unique_ptr<rt::Event> ItemEvent::clone() const {
    return std::make_unique<ItemEvent>(type(), data);
}
