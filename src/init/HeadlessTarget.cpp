#include "init/HeadlessTarget.h"

#include <algorithm>

#include "init/Launcher.h"
#include "runtime/core/NativeApplication.h"

HeadlessTarget::HeadlessTarget(rt::HeadlessHost& host, Pacer& pacer)
    : host_(host), pacer_(pacer), start_(host.loop().clock().now()) {}

void HeadlessTarget::frame(rt::Millis notAfter) {
    rt::Millis time = std::min(pacer_.frameTime(now(), nextSlot()), notAfter);
    Launcher::frame(host_.loop(), std::max(time, now()));
}

bool HeadlessTarget::ended() const {
    return rt::NativeApplication::instance().exitRequested();
}

rt::Millis HeadlessTarget::nextSlot() {
    // Slot k lies k * 1000 / 60 ms after the start, so 60 frames make one second; a faster
    // clock spreads the slots so that there are still 60 frames a second of wall time.
    const rt::Millis step = 1000 * pacer_.timeScale();
    rt::Millis slot = start_ + slots_ * step / 60;
    while (slot <= now()) {
        slot = start_ + ++slots_ * step / 60;
    }
    return slot;
}
