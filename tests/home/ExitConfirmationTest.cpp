// The back key on the home screen: one confirmation at a time, closed by CANCEL or its close
// control, and YES ends the application.

#include "framework/StageButtons.h"
#include "home/HomeFixture.h"

namespace home_test {
namespace {

// At 320 x 480 the simple pop-up's buttons row starts at y 297: YES at x 41, CANCEL at x 162,
// each 116 wide; its close control sits at (296, 113) and is 18 square.
constexpr rt::Point kYes{99, 322};
// Half of the 116 width added to the button's x gives its middle: 162 + 58 = 220. The close
// control works alike, 296 + 9 = 305 and 113 + 9 = 122.
constexpr rt::Point kCancel{220, 322};
constexpr rt::Point kClose{305, 122};

// Starts each test on an idle home screen. Counting of opened pop-ups begins after the arrival,
// and the tests then drive the screen through host keys and taps or through events dispatched
// directly.
class ExitConfirmationTest : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        arriveHome();
        // Kept as a pointer to the recorded list, so its size grows with later events and needs no
        // second lookup.
        opened = &record(ZulmoEvent::POPUP_OPENED);
    }

    void back() { host().key(rt::KeyboardEvent::BACK); }
    void tap(rt::Point p) { host().tap(p.x, p.y); }

    // Looks at home's direct children, so a second pop-up shows up here even if exitPopUp() knows
    // of just one.
    int popUpsOnHome() {
        int count = 0;
        for (const auto& child : home().children()) {
            count += dynamic_cast<SimplePopUp*>(child.get()) != nullptr;
        }
        return count;
    }

    const std::vector<EventData>* opened = nullptr;
};

TEST_F(ExitConfirmationTest, TwoBackKeysShowOneConfirmationOnTop) {
    back();
    step(300);
    back();
    step(300);
    EXPECT_EQ(opened->size(), 1u);
    EXPECT_EQ(popUpsOnHome(), 1);
    SimplePopUp* popUp = home().exitPopUp();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->id(), HomeSection::EXIT_POPUP);
    // The last child is drawn over its siblings, so this is what puts the pop-up on top.
    EXPECT_EQ(home().getChildAt(home().numChildren() - 1), popUp);

    const auto* question =
        dynamic_cast<const rt::TextField*>(popUp->getChildAt(popUp->numChildren() - 1));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Do you really want to exit?");
    EXPECT_EQ(question->y(), popUp->drawArea().y + 36);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
}

TEST_F(ExitConfirmationTest, WhileOpenOnlyItsButtonsAreListedAsPressable) {
    back();
    step(300);
    std::vector<std::string> names;
    for (const StageButton& button : StageButtons::list(host().stage())) {
        names.push_back(button.name);
    }
    // The whole vector is compared: an extra button, a missing one or another order fails.
    EXPECT_EQ(names, (std::vector<std::string>{"popupBtnCancel", "popupBtnYes", "btClosePopUpUp"}))
        << "the home screen's buttons lie under the pop-up";
}

TEST_F(ExitConfirmationTest, CancelAndTheCloseControlCloseItAndTheNextBackKeyOpensANewOne) {
    for (rt::Point closer : {kCancel, kClose}) {
        back();
        step(300);
        SimplePopUp* first = home().exitPopUp();
        ASSERT_NE(first, nullptr);
        tap(closer);
        step(300);
        EXPECT_EQ(home().exitPopUp(), nullptr);
        EXPECT_EQ(popUpsOnHome(), 0);
        EXPECT_FALSE(rt::NativeApplication::instance().exitRequested());
    }
    back();
    step(300);
    EXPECT_NE(home().exitPopUp(), nullptr);
    // Two rounds of the loop and the last back key make three openings.
    EXPECT_EQ(opened->size(), 3u);
}

TEST_F(ExitConfirmationTest, YesAsksTheHostToExit) {
    back();
    step(300);
    // No step follows the tap, so both the exit request and the dropped pop-up must be there at
    // once.
    tap(kYes);
    EXPECT_TRUE(rt::NativeApplication::instance().exitRequested());
    EXPECT_EQ(home().exitPopUp(), nullptr);
}

TEST_F(ExitConfirmationTest, OtherDialogsAnswersAndOtherScreensAreLeftAlone) {
    back();
    step(300);
    // The answer is YES but carries id 9, while home's pop-up goes by EXIT_POPUP. A handler that
    // looked at the answer alone would exit here.
    ZulmoEvent otherYes(ZulmoEvent::POPUP_RESPONSE, StatusId{PopUp::YES, 9});
    CentralEventSystem::singleton().dispatchEvent(otherYes);
    ZulmoEvent otherClosed(ZulmoEvent::POPUP_CLOSED, 9);
    CentralEventSystem::singleton().dispatchEvent(otherClosed);
    EXPECT_FALSE(rt::NativeApplication::instance().exitRequested());
    EXPECT_NE(home().exitPopUp(), nullptr);
    // Closes home's own pop-up first; otherwise it would spoil the count of zero below.
    tap(kCancel);
    step(300);

    go("profile", SectionDirection::LEFT);
    ZulmoEvent exit(ZulmoEvent::POPUP_EXIT);
    CentralEventSystem::singleton().dispatchEvent(exit);
    EXPECT_EQ(home().exitPopUp(), nullptr);
    EXPECT_EQ(popUpsOnHome(), 0);
}

}  // namespace
}  // namespace home_test
