#include "framework/CentralEventSystem.h"

// <iostream> keeps the console usable while the bus is made during static start-up.
#include <iostream>
#include <stdexcept>

#include "framework/Trace.h"
#include "runtime/core/Resets.h"

namespace {
rt::Ref<CentralEventSystem>& bus() {
    static rt::Ref<CentralEventSystem> instance;
    return instance;
}
bool& constructing() {
    static bool allowed = false;
    return allowed;
}
rt::Ref<CentralEventSystem> makeBus() {
    constructing() = true;
    auto made = rt::make<CentralEventSystem>();
    constructing() = false;
    return made;
}
// The bus exists from the first moment, before any code asks for it.
[[maybe_unused]] const bool madeAtStart = (CentralEventSystem::singleton(), true);
}  // namespace

CentralEventSystem::CentralEventSystem() {
    if (!constructing()) {
        throw std::logic_error(
            "Error: CentralEventSystem can only be accessed through CentralEventSystem.singleton");
    }
    trace("::: CentralEventSystem Constructor :::");
}

CentralEventSystem& CentralEventSystem::singleton() {
    if (!bus()) {
        bus() = makeBus();
    }
    return *bus();
}

bool CentralEventSystem::dispatchEvent(rt::Event& event) {
    // An event that was sent before goes out as a fresh copy of the same class.
    if (event.target() != nullptr) {
        auto copy = event.clone();
        return rt::EventDispatcher::dispatchEvent(*copy);
    }
    return rt::EventDispatcher::dispatchEvent(event);
}

void CentralEventSystem::resetForTests() {
    bus() = makeBus();
}

namespace {

const rt::Resets reset{rt::ResetStage::Framework, &CentralEventSystem::resetForTests};

}  // namespace
