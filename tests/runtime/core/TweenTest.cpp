/*
 * Checks how a Tweener moves properties over time on a clock that the tests advance by hand. A
 * property is a getter, a setter and a target value, and nothing moves until update() is called
 * after the clock has advanced. The tests cover landing, delay, cancelling, the loss of an owner,
 * and the easing curves themselves.
 */
#include <gtest/gtest.h>

#include "runtime/core/Ease.h"
#include "runtime/core/Tween.h"
#include "runtime/display/Sprite.h"

namespace rt {
namespace {

// The tweener is built from the clock, so the clock must be declared first. The properties made by
// prop() capture the fixture and write straight into `value`.
struct TweenFixture : ::testing::Test {
    Clock clock;
    Tweener tweener{clock};
    double value = 0;

    TweenProperty prop(double to) {
        return TweenProperty{[this] { return value; }, [this](double v) { value = v; }, to};
    }
    void runFrames(int frames, Millis frameMs = 16) {
        for (int i = 0; i < frames; ++i) {
            // The time has to move before update(), which otherwise would see no progress for this
            // frame.
            clock.advanceBy(frameMs);
            tweener.update();
        }
    }
};

TEST_F(TweenFixture, LandsExactlyOnTheTargetAndCompletesOnce) {
    int completions = 0, updates = 0;
    tweener.to(&value, 0.5, {prop(37.3)},
               {.ease = Ease::CubicInOut,
                .onUpdate = [&] { ++updates; },
                .onComplete = [&] { ++completions; }});
    runFrames(10);
    EXPECT_GT(value, 0);
    EXPECT_LT(value, 37.3);
    // These 40 frames bring the total to 800 ms. The 18 frames after the end must add neither an
    // update nor a second completion.
    runFrames(40);
    EXPECT_EQ(value, 37.3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 32);  // 500 ms in 16 ms frames: the 32nd frame reaches the end
    EXPECT_EQ(tweener.count(), 0u);
}

TEST_F(TweenFixture, DelayHoldsTheStartValueUntilItEnds) {
    auto tween = tweener.to(&value, 1.0, {prop(10)}, {.delay = 0.5, .ease = Ease::Linear});
    // 400 ms is still inside the 500 ms delay. The next step ends at 1000 ms, 500 ms into a tween
    // of one second, so the value is 5 + (10 - 5) * 0.5 = 7.5.
    runFrames(1, 400);
    EXPECT_EQ(value, 0);
    value = 5;  // the start value is read when the delay ends
    runFrames(1, 600);
    EXPECT_DOUBLE_EQ(value, 7.5);  // halfway from 5 to 10
    // The elapsed time leaves the delay out.
    EXPECT_DOUBLE_EQ(tween.lock()->elapsed(), 0.5);
}

TEST_F(TweenFixture, KillTweensOfCancelsWithoutCompleting) {
    bool completed = false;
    double other = 0;
    tweener.to(&value, 1.0, {prop(10)}, {.onComplete = [&] { completed = true; }});
    tweener.to(&other, 1.0,
               {TweenProperty{[&] { return other; }, [&](double v) { other = v; }, 4}});
    runFrames(1, 100);
    tweener.killTweensOf(&value);
    EXPECT_FALSE(tweener.isTweening(&value));
    runFrames(1, 2000);
    EXPECT_FALSE(completed);
    EXPECT_LT(value, 10);
    EXPECT_EQ(other, 4);
}

TEST_F(TweenFixture, DestroyedOwnerDropsItsTween) {
    {
        auto sprite = make<Sprite>();
        DisplayObject* raw = sprite.get();
        // The last argument names the sprite as the tween's owner. The property's lambdas keep
        // only a raw pointer, so the tween must be dropped once the sprite goes at the end of this
        // block.
        tweener.to(
            raw, 1.0,
            {TweenProperty{[raw] { return raw->x(); }, [raw](double v) { raw->setX(v); }, 100}}, {},
            raw);
    }
    runFrames(3);  // must not touch the destroyed sprite (ASan would tell)
    EXPECT_EQ(tweener.count(), 0u);
}

TEST(Ease, EveryEaseMapsZeroToZeroAndOneToOne) {
    // The loop walks the enumerators by number, so it covers those from Linear to SineInOut; an
    // ease placed outside that range would go untested.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::SineInOut); ++e) {
        auto ease = static_cast<Ease>(e);
        EXPECT_DOUBLE_EQ(applyEase(ease, 0), 0) << e;
        EXPECT_DOUBLE_EQ(applyEase(ease, 1), 1) << e;
        EXPECT_LT(applyEase(ease, 0.25), applyEase(ease, 0.75)) << e;
    }
    for (Ease inOut : {Ease::QuadInOut, Ease::CubicInOut, Ease::ExpoInOut, Ease::SineInOut}) {
        EXPECT_DOUBLE_EQ(applyEase(inOut, 0.5), 0.5);
    }
    // The square of 0.5 is 0.25, and the Out form mirrors it: 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(applyEase(Ease::QuadIn, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(applyEase(Ease::QuadOut, 0.5), 0.75);
}

}  // namespace
}  // namespace rt
