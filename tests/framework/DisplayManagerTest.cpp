/*
 * Checks the layers of the stage and the blocker that shuts off input above them. Objects go onto
 * named levels through CORE, optionally registered under an id, and the tests look at the
 * resulting child order and at which object a pointer would hit. Blocking takes effect at once
 * while unblocking waits on the main clock, so those tests advance that clock by hand.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "framework/CORE.h"
#include "framework/DisplayManager.h"
#include "runtime/display/Sprite.h"

namespace {

class DisplayManagerTest : public FrameworkTest {
  protected:
    // A 100 by 100 touch target at the top left of the stage.
    rt::Ref<rt::Sprite> target() {
        // The drawn rectangle gives the sprite an area to hit; the point (50, 50) used by
        // touched() lies in its middle.
        auto sprite = rt::make<rt::Sprite>();
        sprite->graphics().beginFill(0xFF0000);
        sprite->graphics().drawRect(0, 0, 100, 100);
        sprite->graphics().endFill();
        return sprite;
    }
    rt::DisplayObject* touched() { return stage().pointerTarget(50, 50); }
};

TEST_F(DisplayManagerTest, LevelsLieInOrderUnderTheBlocker) {
    // The first call builds the levels: four of them at indexes 0 to 3, with the blocker above at
    // 4.
    DisplayManager::instance();
    ASSERT_EQ(stage().numChildren(), 5);
    EXPECT_EQ(stage().getChildAt(0)->name(), CORE::LEVEL_1);
    EXPECT_EQ(stage().getChildAt(3)->name(), CORE::LEVEL_4);
    EXPECT_EQ(stage().getChildAt(4)->name(), "blocker");
    EXPECT_TRUE(CORE::interactive());
}

TEST_F(DisplayManagerTest, TheRegistryAnswersNullForUnknownIds) {
    EXPECT_EQ(CORE::getObject("never"), nullptr);
    CORE::addObjectToLevel(target(), CORE::LEVEL_1, "back");
    // Asked again once the registry has an entry, as an empty registry alone would prove little.
    EXPECT_EQ(CORE::getObject("never"), nullptr);
}

TEST_F(DisplayManagerTest, ALaterRegistrationReplacesTheEarlierOneWhichStaysOnItsLevel) {
    auto first = target();
    auto second = target();
    CORE::addObjectToLevel(first, CORE::LEVEL_4, "loading");
    CORE::addObjectToLevel(second, CORE::LEVEL_4, "loading");
    EXPECT_EQ(CORE::getObject("loading"), second.get());
    rt::Sprite& level = DisplayManager::instance().level(CORE::LEVEL_4);
    EXPECT_EQ(first->parent(), &level);
    // Replacing an id changes the lookup alone. The first object keeps its parent and index 0, so
    // whoever replaces it must remove it from the level.
    EXPECT_EQ(level.getChildIndex(second.get()), 1);
}

TEST_F(DisplayManagerTest, AddingTheLowestObjectAgainMakesItTheTopmost) {
    auto low = target();
    auto high = target();
    CORE::addObjectToLevel(low, CORE::LEVEL_2);
    CORE::addObjectToLevel(high, CORE::LEVEL_2);
    // Adding an object already on the level moves it: low goes from index 0 to 1 and the count
    // stays at 2.
    CORE::addObjectToLevel(low, CORE::LEVEL_2);
    rt::Sprite& level = DisplayManager::instance().level(CORE::LEVEL_2);
    EXPECT_EQ(level.numChildren(), 2);
    EXPECT_EQ(level.getChildAt(1), low.get());
}

TEST_F(DisplayManagerTest, AnUnknownLevelIsAnError) {
    EXPECT_THROW(CORE::addObjectToLevel(target(), "LEVEL_5"), std::invalid_argument);
}

// Unblocking is delayed, and a later setInteractive(false) cancels a pending release. Here true
// comes at 0 ms and false at 10 ms, so input is still blocked at 110 ms. After the next true it is
// blocked at 14 ms and open at 15.
TEST_F(DisplayManagerTest, InputComesBack15msAfterTheLastTrue) {
    auto button = target();
    CORE::addObjectToLevel(button, CORE::LEVEL_2);
    EXPECT_EQ(touched(), button.get());

    CORE::setInteractive(false);
    EXPECT_NE(touched(), button.get());
    CORE::setInteractive(true);
    rt::Clock::main().advanceBy(10);
    CORE::setInteractive(false);  // within the 15 ms: stays blocked
    rt::Clock::main().advanceBy(100);
    EXPECT_NE(touched(), button.get());
    EXPECT_FALSE(CORE::interactive());

    CORE::setInteractive(true);
    rt::Clock::main().advanceBy(14);
    EXPECT_NE(touched(), button.get());
    rt::Clock::main().advanceBy(1);
    EXPECT_EQ(touched(), button.get());
}

TEST_F(DisplayManagerTest, TheBlockerFollowsTheStageSize) {
    auto button = target();
    button->setPosition(500, 500);
    CORE::addObjectToLevel(button, CORE::LEVEL_2);
    CORE::setInteractive(false);
    // Resized after blocking, so a blocker still at its earlier size could leave the button, which
    // covers 500 to 600 both ways, open to touches.
    stage().resize(800, 800);
    EXPECT_NE(stage().pointerTarget(550, 550), button.get());
}

TEST_F(DisplayManagerTest, ASecondManagerIsRefused) {
    // The shared manager must exist first, so that the local one is the second.
    DisplayManager::instance();
    try {
        DisplayManager second;
        FAIL() << "constructed a second display manager";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "DisplayManager can only be accessed through DisplayManager.instance");
    }
}

// CORE is used through static functions; its constructor throws.
TEST_F(DisplayManagerTest, CoreCannotBeInstantiated) {
    try {
        CORE core;
        FAIL() << "constructed CORE";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "CORE cannot be instantiated");
    }
}

}  // namespace
