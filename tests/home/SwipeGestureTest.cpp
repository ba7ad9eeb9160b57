// The swipe recogniser: which press-and-release pairs make a swipe and with which offset.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/SwipeGesture.h"

namespace home_test {
namespace {

// Feeds pointer events straight into a stage with a hand-driven clock and collects the offsets
// that the recogniser reports. The recogniser listens on a target with a child over its right
// half, and drag() plays a press, one move halfway and a release. Each test then compares the
// collected offsets with the swipes it expects.
class SwipeGestureTest : public testing::Test {
  protected:
    void SetUp() override {
        // The target covers x 0..200 and y 0..100 of the stage; a child covers its right half.
        target->graphics().beginFill(0x000000);
        target->graphics().drawRect(0, 0, 200, 100);
        child->graphics().beginFill(0xFFFFFF);
        child->graphics().drawRect(100, 0, 100, 100);
        target->addChild(child);
        stage->addChild(target);
        // The two numbers are the shortest distance across and the longest time in milliseconds;
        // the table below tests both at their edges.
        gesture = rt::make<rt::SwipeGesture>(*target, 40, 500);
        gesture->swiped.add([this](double offset) { swipes.push_back(offset); });
    }

    /// A press at `from`, `millis` later a release at `to`.
    void drag(rt::Point from, rt::Point to, rt::Millis millis) {
        stage->pointerDown(from.x, from.y, clock.now());
        clock.advanceBy(millis / 2);
        stage->pointerMove((from.x + to.x) / 2, (from.y + to.y) / 2, clock.now());
        // The remainder is taken by subtraction so that odd times add up: 501 is split into 250
        // and 251.
        clock.advanceBy(millis - millis / 2);
        stage->pointerUp(to.x, to.y, clock.now());
    }

    rt::Clock clock;
    rt::Ref<rt::Stage> stage = rt::make<rt::Stage>(320, 480);
    rt::Ref<rt::Sprite> target = rt::make<rt::Sprite>();
    rt::Ref<rt::Sprite> child = rt::make<rt::Sprite>();
    // Declared after the target it is built on, so the fixture lets go of it first.
    rt::Ref<rt::SwipeGesture> gesture;
    std::vector<double> swipes;
};

TEST_F(SwipeGestureTest, QuickHorizontalMovesFromThePressedObjectAreSwipes) {
    struct Case {
        const char* what;
        rt::Point from;
        rt::Point to;
        rt::Millis millis;
        std::optional<double> offset;
    };
    // An offset is the release x minus the press x, so leftward swipes are negative: 60 - 150 =
    // -90. Movement across must exceed movement down, which is why 50 by 50 gives nothing. Leaving
    // the object does not matter by itself: 150 across and 10 down counts, 150 across and 350 down
    // does not.
    const std::vector<Case> cases{
        {"to the right", {20, 50}, {80, 50}, 100, 60},
        {"to the left, a little askew", {150, 50}, {60, 70}, 200, -90},
        {"exactly the shortest distance", {50, 50}, {90, 50}, 100, 40},
        {"one pixel short", {50, 50}, {89, 50}, 100, std::nullopt},
        {"released at the time limit", {20, 50}, {120, 50}, 500, 100},
        {"released a millisecond late", {20, 50}, {120, 50}, 501, std::nullopt},
        {"more down than across", {50, 10}, {100, 70}, 100, std::nullopt},
        {"diagonal", {50, 10}, {100, 60}, 100, std::nullopt},
        {"released off the object", {150, 50}, {300, 400}, 100, std::nullopt},
        {"released off the object, across", {150, 50}, {300, 60}, 100, 150},
        {"pressed on a child", {180, 50}, {110, 50}, 100, -70},
        {"pressed off the object", {250, 50}, {310, 50}, 100, std::nullopt},
        {"a tap", {50, 50}, {50, 50}, 50, std::nullopt},
    };
    for (const Case& c : cases) {
        // The recogniser and the clock carry on from case to case; just the collected offsets
        // start afresh.
        swipes.clear();
        drag(c.from, c.to, c.millis);
        if (c.offset) {
            EXPECT_EQ(swipes, std::vector<double>{*c.offset}) << c.what;
        } else {
            EXPECT_TRUE(swipes.empty()) << c.what;
        }
    }
}

TEST_F(SwipeGestureTest, TheTimeCountsFromTheLastPress) {
    stage->pointerDown(20, 50, clock.now());
    clock.advanceBy(2000);
    // This release in place is no swipe, but 2000 ms have passed since its press. Timed from
    // there, the following drag would end at 2300 ms, far over the limit; timed from its own press
    // it takes 300.
    stage->pointerUp(20, 50, clock.now());
    drag({20, 50}, {100, 50}, 300);
    EXPECT_EQ(swipes, std::vector<double>{80});
}

TEST_F(SwipeGestureTest, AnObjectOffTheStageAndAGoneRecogniserHearNothing) {
    stage->removeChild(target.get());
    drag({20, 50}, {100, 50}, 100);
    EXPECT_TRUE(swipes.empty());

    stage->addChild(target);
    stage->pointerDown(20, 50, clock.now());
    // Dropped between press and release: the release 80 pixels further on would otherwise complete
    // a swipe.
    gesture = nullptr;
    stage->pointerUp(100, 50, clock.now());
    drag({20, 50}, {100, 50}, 100);
    EXPECT_TRUE(swipes.empty());
}

}  // namespace
}  // namespace home_test
