/*
 * Derives each paced time from one pair of anchors, a wall time and a clock time taken together,
 * so rounding does not build up from frame to frame; a fast frame drops the pair.
 */
#include "init/Pacer.h"

#include <chrono>
#include <thread>

Pacer::WallClock Pacer::steadyClock() {
    return [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    };
}

Pacer::Sleeper Pacer::threadSleep() {
    return [](rt::Millis ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

void Pacer::setFast(std::function<bool()> busy) {
    fast_ = true;
    busy_ = std::move(busy);
}

rt::Millis Pacer::frameTime(rt::Millis now, rt::Millis slot) {
    if (fast_ && !(busy_ && busy_())) {
        anchored_ = false;
        return slot;
    }
    if (!anchored_) {
        // Paced time starts from where the clock stands, not from where the wall clock was.
        anchored_ = true;
        wallAnchor_ = wall_();
        clockAnchor_ = now;
    }
    // Rounded up so that the clock has reached the slot: 40 ms at scale 3 waits 14 ms, giving 42,
    // where 13 would give 39.
    rt::Millis due = wallAnchor_ + (slot - clockAnchor_ + scale_ - 1) / scale_;
    rt::Millis wall = wall_();
    if (wall < due) {
        sleep_(due - wall);
        wall = wall_();
    }
    return std::max(slot, clockAnchor_ + (wall - wallAnchor_) * scale_);
}
