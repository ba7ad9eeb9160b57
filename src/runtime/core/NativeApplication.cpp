/*
 * Turns host notices into events and records the wish to exit, which the host reads through
 * exitRequested(), as exit() itself ends nothing.
 */
#include "runtime/core/NativeApplication.h"

#include "runtime/core/Resets.h"

namespace rt {

NativeApplication& NativeApplication::instance() {
    // Never destroyed: listeners may still point at it while statics are torn down.
    static NativeApplication* application = new NativeApplication();
    return *application;
}

void NativeApplication::exit(int status) {
    if (exitRequested_) {
        return;
    }
    Event event(Event::EXITING, false, true);
    // A listener that prevents the default cancels the exit and leaves flag and status untouched,
    // so a later call sends "exiting" again.
    if (!dispatchEvent(event)) {
        return;
    }
    exitRequested_ = true;
    exitStatus_ = status;
}

void NativeApplication::activate() {
    Event event(Event::ACTIVATE);
    dispatchEvent(event);
}

void NativeApplication::deactivate() {
    Event event(Event::DEACTIVATE);
    dispatchEvent(event);
}

// Listeners stay registered; only the flags and the status are restored.
void NativeApplication::reset() {
    exitRequested_ = false;
    exitStatus_ = 0;
    keepAwake_ = false;
    fullScreen_ = false;
}

namespace {

const Resets reset{ResetStage::Runtime, [] { NativeApplication::instance().reset(); }};

}  // namespace

}  // namespace rt
