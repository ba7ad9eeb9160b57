// The two-picture button of the friends rows, the text link's letter case and the
// capitals-only field.

#include <gtest/gtest.h>

#include "framework/Box.h"
#include "framework/Link.h"
#include "framework/MenuButtonSprite.h"
#include "framework/UpperCaseTextField.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Tween.h"
#include "runtime/host/HeadlessHost.h"

namespace {

// Runs on a headless host instead of the shared fixture, so it resets the process-wide clock and
// tweens itself, both before and after each test.
class MenuButtonSpriteTest : public testing::Test {
  protected:
    void SetUp() override {
        rt::Clock::main().reset();
        rt::Tweener::main().reset();
        host_.stage().addChild(button_);
    }
    void TearDown() override {
        host_.stage().removeChildren();
        rt::Tweener::main().reset();
        rt::Clock::main().reset();
    }

    // The order of these members matters: the button is built from the two pictures, so they must
    // be declared before it.
    rt::HeadlessHost host_{200, 200};
    rt::Ref<Box> up_ = rt::make<Box>(40, 30, 0x00FF00);
    rt::Ref<Box> down_ = rt::make<Box>(40, 30, 0x0000FF);
    rt::Ref<MenuButtonSprite> button_ = rt::make<MenuButtonSprite>(up_, down_);
};

TEST_F(MenuButtonSpriteTest, APressShowsTheDownPictureUntilTheRelease) {
    EXPECT_EQ(down_->alpha(), 0);
    host_.press(20, 15);
    // Leaves enough time for the fade to finish; the tolerance allows for a rounded alpha.
    host_.step(600);
    EXPECT_NEAR(down_->alpha(), 1, 0.01);
    host_.release(20, 15);
    host_.step(600);
    EXPECT_NEAR(down_->alpha(), 0, 0.01);
}

TEST_F(MenuButtonSpriteTest, SlidingOffBeforeTheReleaseReturnsToTheUpLook) {
    host_.press(20, 15);
    // Moves off the 40 x 30 button soon after the press, with the pointer still down. The point is
    // on the stage but outside the button.
    host_.step(100);
    host_.stage().pointerMove(150, 150);
    host_.step(600);
    EXPECT_NEAR(down_->alpha(), 0, 0.01);
    EXPECT_NEAR(up_->alpha(), 1, 0.01);
    // Releasing outside afterwards changes nothing.
    host_.release(150, 150);
    host_.step(600);
    EXPECT_NEAR(down_->alpha(), 0, 0.01);
    EXPECT_NEAR(up_->alpha(), 1, 0.01);
}

TEST(Link, UpperCaseShowsLaterTextInCapitalsAndNoneLeavesItAsItIs) {
    Link link{rt::TextFormat{}, rt::TextFormat{}};
    link.setLetterCase(Link::CASE_UPPER);
    link.setText("Join us");
    EXPECT_EQ(link.text(), "JOIN US");
    link.setLetterCase(Link::CASE_NONE);
    // The link holds the converted text, so switching the conversion off does not bring back "Join
    // us".
    EXPECT_EQ(link.text(), "JOIN US");
    link.setLetterCase(Link::CASE_LOWER);
    // Changing the case also converts the text already shown, without another `setText`.
    EXPECT_EQ(link.text(), "join us");
}

TEST(UpperCaseTextField, StoresWhatItIsGivenInCapitals) {
    UpperCaseTextField field;
    // The conversion happens on text set by code too, not just on typing.
    field.setText("abc");
    EXPECT_EQ(field.text(), "ABC");
}

}  // namespace
