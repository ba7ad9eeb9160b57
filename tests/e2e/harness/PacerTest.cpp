#include <gtest/gtest.h>

#include "init/Pacer.h"

namespace {

/// A wall clock that moves only when the pacer sleeps or the test says so.
struct FakeWall {
    rt::Millis now = 5000;
    std::vector<rt::Millis> sleeps;

    Pacer pacer() {
        return Pacer([this] { return now; },
                     [this](rt::Millis ms) {
                         sleeps.push_back(ms);
                         now += ms;
                     });
    }
};

TEST(Pacer, PacedFramesFollowTheWallClock) {
    FakeWall wall;
    Pacer pacer = wall.pacer();
    EXPECT_EQ(pacer.frameTime(0, 16), 16);
    EXPECT_EQ(wall.sleeps, std::vector<rt::Millis>{16});
    // A slow frame: the wall clock went past the next slot, so the frame runs at its time.
    wall.now += 40;
    EXPECT_EQ(pacer.frameTime(16, 33), 56);
    EXPECT_EQ(wall.sleeps.size(), 1u);
    EXPECT_EQ(pacer.frameTime(56, 66), 66);
    EXPECT_EQ(wall.sleeps.back(), 10);
}

TEST(Pacer, AScaledClockRunsNTimesFasterThanTheWall) {
    FakeWall wall;
    Pacer pacer = wall.pacer();
    pacer.setTimeScale(10);
    // 166 ms of game time is 17 ms of wall time.
    EXPECT_EQ(pacer.frameTime(0, 166), 170);
    EXPECT_EQ(wall.sleeps, std::vector<rt::Millis>{17});
    wall.now += 100;  // a slow frame: a tenth of a second of wall time is a second of game time
    EXPECT_EQ(pacer.frameTime(170, 333), 1170);
    EXPECT_EQ(wall.sleeps.size(), 1u);
}

TEST(Pacer, FastFramesRunAtOnceWhileNothingIsBusy) {
    FakeWall wall;
    bool busy = false;
    Pacer pacer = wall.pacer();
    pacer.setFast([&] { return busy; });
    for (rt::Millis slot = 16; slot < 10000; slot += 16) {
        ASSERT_EQ(pacer.frameTime(slot - 16, slot), slot);
    }
    EXPECT_TRUE(wall.sleeps.empty());

    // Busy: paced from where the clock stands, not catching up on the time run fast.
    busy = true;
    EXPECT_EQ(pacer.frameTime(10000, 10016), 10016);
    EXPECT_EQ(wall.sleeps, std::vector<rt::Millis>{16});
    busy = false;
    EXPECT_EQ(pacer.frameTime(10016, 10032), 10032);
    EXPECT_EQ(wall.sleeps.size(), 1u);
}

TEST(Pacer, FastWithoutABusyTestNeverWaits) {
    FakeWall wall;
    Pacer pacer = wall.pacer();
    pacer.setFast({});
    EXPECT_TRUE(pacer.fast());
    EXPECT_EQ(pacer.frameTime(0, 1000000), 1000000);
    EXPECT_TRUE(wall.sleeps.empty());
}

}  // namespace
