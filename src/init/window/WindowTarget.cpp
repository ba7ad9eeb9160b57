#include "init/window/WindowTarget.h"

#include "framework/UncaughtErrors.h"
#include "runtime/image/Picture.h"

WindowTarget::WindowTarget(rt::SdlHost& host, Pacer::WallClock wall, Pacer::Sleeper sleep)
    : host_(host), wall_(std::move(wall)), sleep_(std::move(sleep)), lastFrame_(wall_()) {}

void WindowTarget::frame(rt::Millis) {
    // The window's clock is the wall clock, so a frame cannot be cut short to a given time.
    rt::Millis due = lastFrame_ + FRAME_MS;
    if (rt::Millis wall = wall_(); wall < due) {
        sleep_(due - wall);
    }
    lastFrame_ = wall_();
    UncaughtErrors::guard([&] { open_ = host_.runFrame(); });
}

bool WindowTarget::screenshot(const std::string& path) {
    return rt::Picture::savePng(host_.compositor().frame(), path);
}
