#include "init/HeadlessTarget.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/UncaughtErrors.h"
#include "init/Launcher.h"
#include "runtime/core/NativeApplication.h"

namespace {
using Steady = std::chrono::steady_clock;

double microseconds(Steady::duration span) {
    return std::chrono::duration<double, std::micro>(span).count();
}
}  // namespace

HeadlessTarget::HeadlessTarget(rt::HeadlessHost& host, Pacer& pacer)
    : host_(host), pacer_(pacer), start_(host.loop().clock().now()) {}

void HeadlessTarget::frame(rt::Millis notAfter) {
    rt::Millis time = std::min(pacer_.frameTime(now(), nextSlot()), notAfter);
    Launcher::frame(host_.loop(), std::max(time, now()));
    if (composite_) {
        // Errors of the drawing are dropped as the window's are.
        UncaughtErrors::guard([&] { composite(); });
    }
}

bool HeadlessTarget::ended() const {
    return rt::NativeApplication::instance().exitRequested();
}

void HeadlessTarget::logFrames() {
    composite_ = true;
    logging_ = true;
    // Some minutes of frames, so that the log grows without moving while it is timed.
    costs_.reserve(60 * 60 * 5);
}

void HeadlessTarget::writeFrameLog(std::ostream& out) const {
    char line[160];
    for (const FrameCost& cost : costs_) {
        std::snprintf(line, sizeof line, " %.1f %.1f %ld\n", cost.renderUs, cost.copyUs,
                      cost.damagePx);
        out << cost.mark << line;
    }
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

void HeadlessTarget::composite() {
    rt::Compositor& compositor = host_.compositor();
    const auto before = Steady::now();
    const bool drew = compositor.render(host_.stage());
    const auto rendered = Steady::now();
    if (!drew || !logging_) {
        return;
    }
    const rt::BitmapData& frame = compositor.frame();
    const std::size_t bytes = std::size_t(frame.stride()) * std::size_t(frame.height());
    if (copy_.size() != bytes) {
        // Once, or when the stage is resized: filled, so that its pages are there.
        copy_.assign(bytes, 0);
    }
    const auto copyStart = Steady::now();
    std::memcpy(copy_.data(), frame.pixels(), bytes);
    // The copy is never read: this keeps the compiler from dropping it.
    asm volatile("" : : "r"(copy_.data()) : "memory");
    const auto copied = Steady::now();
    const rt::Rect damage = compositor.lastDamage();
    costs_.push_back({mark_, microseconds(rendered - before), microseconds(copied - copyStart),
                      std::lround(damage.width * damage.height)});
}
