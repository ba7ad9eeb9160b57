#pragma once
// The one application-wide event bus. Listeners run synchronously in registration order; the
// set is fixed when a dispatch begins. Dispatching an event object again delivers a clone.

#include "runtime/core/EventDispatcher.h"

class CentralEventSystem : public rt::EventDispatcher {
  public:
    /// Refused once the bus exists: use singleton().
    CentralEventSystem();

    static CentralEventSystem& singleton();

    bool dispatchEvent(rt::Event& event) override;

    /// Replaces the bus with a fresh one without listeners (tests).
    static void resetForTests();
};
