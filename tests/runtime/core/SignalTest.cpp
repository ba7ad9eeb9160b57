/*
 * Checks in which order a Signal calls its listeners, how one-time listeners drop out, and how
 * connections end a listener's life. The listeners log or count their calls, and each test
 * compares that record after one or more dispatches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Signal.h"

namespace rt {
namespace {

TEST(Signal, ListenersRunInOrderAddedAndOnceListenersRunOnce) {
    Signal<int, std::string> signal;
    std::vector<std::string> log;
    signal.add([&](int n, const std::string& s) { log.push_back("a" + std::to_string(n) + s); });
    signal.addOnce([&](int n, const std::string&) { log.push_back("once" + std::to_string(n)); });
    signal.add([&](int n, const std::string&) { log.push_back("b" + std::to_string(n)); });
    signal.dispatch(1, "x");
    signal.dispatch(2, "y");
    EXPECT_EQ(log, (std::vector<std::string>{"a1x", "once1", "b1", "a2y", "b2"}));
    EXPECT_EQ(signal.numListeners(), 2u);
}

TEST(Signal, RemovalDuringEmissionIsSafe) {
    Signal<> signal;
    int later = 0;
    // Declared ahead of the first listener, which captures it by reference, and filled in only
    // afterwards. The first listener runs first and disconnects the second before its turn, so
    // even the first dispatch leaves the count at 0.
    Signal<>::Connection second;
    signal.add([&] { second.disconnect(); });
    second = signal.add([&] { ++later; });
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(later, 0);
}

TEST(Signal, ScopedConnectionRemovesItsListenerWhenItGoesOrIsReplaced) {
    Signal<> signal;
    std::vector<std::string> log;
    {
        ScopedConnection first = signal.add([&] { log.push_back("first"); });
        // The move hands the listener over, so it still runs in the dispatch below although
        // `first` no longer counts as connected.
        ScopedConnection moved = std::move(first);
        EXPECT_FALSE(first.connected());
        signal.dispatch();
        // Assigning a new connection removes the listener held before, so the next dispatch logs
        // only "second".
        moved = signal.add([&] { log.push_back("second"); });
        signal.dispatch();
        EXPECT_TRUE(moved.connected());
    }
    signal.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(signal.numListeners(), 0u);
}

}  // namespace
}  // namespace rt
