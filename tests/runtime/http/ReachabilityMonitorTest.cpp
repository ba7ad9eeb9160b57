/*
 * Checks which network addresses count as being online and how a monitor reports changes of that
 * answer. The monitor asks a function for the current addresses, once when it is built and then at
 * a fixed interval of the clock. The tests rewrite the list behind that function, advance the
 * clock by hand and compare the notices sent through `changed`.
 */
#include "runtime/net/ReachabilityMonitor.h"

#include <gtest/gtest.h>

#include <memory>

namespace rt {
namespace {

// After the interface's name come three flags: up, loopback and routable. Each of the three
// unusable addresses fails on exactly one of them.
const NetAddress kLoopback{"lo", true, true, true};
const NetAddress kEthernet{"eth0", true, false, true};
const NetAddress kEthernetDown{"eth0", false, false, true};
const NetAddress kLinkLocalOnly{"wlan0", true, false, false};

TEST(ReachabilityMonitorTest, UsableNeedsAnUpNonLoopbackRoutableAddress) {
    struct Case {
        const char* name;
        std::vector<NetAddress> addresses;
        bool usable;
    };
    const Case cases[] = {
        {"nothing", {}, false},
        {"loopback only", {kLoopback}, false},
        {"interface down", {kLoopback, kEthernetDown}, false},
        {"link-local address only", {kLoopback, kLinkLocalOnly}, false},
        {"ethernet up", {kLoopback, kEthernet}, true},
        {"one good address among bad ones", {kEthernetDown, kLinkLocalOnly, kEthernet}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReachabilityMonitor::anyUsable(c.addresses), c.usable) << c.name;
    }
}

TEST(ReachabilityMonitorTest, SystemListSeesTheLoopbackInterface) {
    // Reads the interfaces of the machine running the test, so it needs a loopback interface that
    // is up.
    const auto addresses = ReachabilityMonitor::systemAddresses();
    EXPECT_TRUE(std::any_of(addresses.begin(), addresses.end(),
                            [](const NetAddress& a) { return a.loopback && a.up; }));
}

class ReachabilityMonitorClockTest : public ::testing::Test {
  protected:
    ReachabilityMonitorClockTest() {
        // The monitor has already made its first check when this listener is added, so `notices`
        // holds only later changes.
        monitor.changed.add([this](bool online) { notices.push_back(online); });
    }

    Clock clock;
    // Declared above the monitor because the monitor reads this list during its own construction.
    std::vector<NetAddress> addresses{kLoopback};
    ReachabilityMonitor monitor{clock, [this] { return addresses; }, 3000};
    std::vector<bool> notices;
};

TEST_F(ReachabilityMonitorClockTest, ChangesAreNoticedAtTheNextCheckOnlyOnce) {
    EXPECT_FALSE(monitor.isOnline());

    addresses = {kLoopback, kEthernet};
    // One millisecond short of the 3000 ms interval, so the new address must not have been seen
    // yet.
    clock.advanceBy(2999);
    EXPECT_FALSE(monitor.isOnline());
    EXPECT_TRUE(notices.empty());

    clock.advanceBy(1);
    EXPECT_TRUE(monitor.isOnline());
    // Three more checks fall in this time and find the same answer, so they send no notice.
    clock.advanceBy(9000);
    EXPECT_EQ(notices, std::vector<bool>{true});

    addresses = {kLoopback, kEthernetDown};
    clock.advanceBy(3000);
    EXPECT_FALSE(monitor.isOnline());
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

TEST_F(ReachabilityMonitorClockTest, ForcedOnlineWinsOverTheInterfaces) {
    // Forcing takes effect within the call, without waiting for the next check, and counts as a
    // change like any other.
    monitor.setForcedOnline(true);
    EXPECT_TRUE(monitor.isOnline());
    EXPECT_EQ(notices, std::vector<bool>{true});

    addresses = {kLoopback, kEthernet};
    // This check finds a usable address while the answer is still forced. Lifting the force
    // afterwards therefore leaves the monitor online, and no second notice is sent.
    clock.advanceBy(3000);
    monitor.setForcedOnline(false);
    EXPECT_TRUE(monitor.isOnline());
    EXPECT_EQ(notices, std::vector<bool>{true}) << "the answer never changed";

    addresses = {kLoopback};
    // An explicit check picks up the change without the clock moving.
    monitor.check();
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

TEST(ReachabilityMonitorLifetimeTest, DestroyedMonitorChecksNoMore) {
    Clock clock;
    int checks = 0;
    auto monitor = std::make_unique<ReachabilityMonitor>(
        clock,
        [&checks] {
            ++checks;
            return std::vector<NetAddress>{};
        },
        1000);
    clock.advanceBy(2000);
    // One check at construction and one each at 1000 and 2000 ms.
    EXPECT_EQ(checks, 3);
    monitor.reset();
    // The clock outlives the monitor. A timer left behind would run five more times here, on a
    // destroyed object.
    clock.advanceBy(5000);
    EXPECT_EQ(checks, 3);
}

}  // namespace
}  // namespace rt
