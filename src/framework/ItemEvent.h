#pragma once
// The event of the central bus: a type text and a payload.

#include <memory>
#include <string>

#include "framework/EventData.h"
#include "runtime/core/Event.h"

class ItemEvent : public rt::Event {
  public:
    explicit ItemEvent(std::string type, EventData data = {}, bool bubbles = false,
                       bool cancellable = false);

    /// A new event of the same class, type and payload, both flags false.
    std::unique_ptr<rt::Event> clone() const override;

    EventData data;
};
