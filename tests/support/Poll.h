#pragma once
// Waiting on real sockets. Everything else in the tests runs on the manual clock and is
// stepped exactly (rt::Clock, HeadlessHost::step); only a peer across a real socket answers in
// its own time, so only these waits are bounded by the wall clock.

#include <chrono>
#include <functional>
#include <thread>

namespace test_support {

/// Runs `poll` until `done` holds; false when `bound` of real time passed first.
inline bool pollUntil(const std::function<bool()>& done, const std::function<void()>& poll,
                      std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        poll();
        std::this_thread::yield();
    }
    return true;
}

/// Runs `poll` for `span` of real time, whatever arrives meanwhile.
inline void pollFor(std::chrono::milliseconds span, const std::function<void()>& poll) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        poll();
        std::this_thread::yield();
    }
}

}  // namespace test_support
