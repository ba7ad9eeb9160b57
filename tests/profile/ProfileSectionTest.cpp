// The profile screen on its entries: the record's figures, the trophy count's two styles, the
// graph hidden during slides and uncovered after them, the rings growing after each arrival,
// the values following the record during the first visit, the trophies dialog and the
// settings control.

#include <cmath>

#include "events/ZulmoEvent.h"
#include "framework/Box.h"
#include "framework/StagePixels.h"
#include "profile/ProfileFixture.h"

namespace profile_test {
namespace {

// go() lets the slide finish, while enter() only starts it, so the timing tests can stop in the
// middle. The section object outlives a visit: tests read it after leave() and find it again on
// the next entry.
class ProfileSectionTest : public ProfileFixture {
  protected:
    /// Enters the profile without letting the slide end.
    void enter() { CORE::gotoSection("profile", SectionDirection::LEFT); }
    void leave() { go("home", SectionDirection::RIGHT); }
    // The graph shows only where its mask reaches: a width of 1 is the covered state, the stage's
    // device width the fully uncovered one.
    double maskWidth() { return profile().graph()->graphMask().width(); }
};

// The name breaks after its first word. A share of 0.456 shows as 45%, cut and not rounded, and
// 48250 is shortened to 48.2k while 9870 stays in full. The history has twelve entries, of which
// the first seven hold scores, and gives seven dots.
TEST_F(ProfileSectionTest, ShowsTheRecordsFigures) {
    fillRecord();
    go("profile");
    ProfileSection& screen = profile();
    EXPECT_EQ(screen.nameField().text(), "Ana\nMaria Sousa");
    EXPECT_EQ(screen.nameField().numLines(), 2);
    EXPECT_EQ(screen.levelField().text(), "LEVEL 7");
    EXPECT_EQ(screen.trophiesField().text(), "6");
    EXPECT_EQ(screen.monthTrophiesField().text(), "1");
    EXPECT_EQ(screen.playedField().text(), "12");
    EXPECT_EQ(screen.wonField().text(), "3");
    EXPECT_EQ(screen.percentField().text(), "45%");
    const char* values[] = {"3120", "9870", "48.2k", "1234", "87"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(screen.values()->field(i).text(), values[i]) << i;
    }
    EXPECT_EQ(screen.graph()->dots().size(), 7u);
    EXPECT_EQ(screen.graph()->yearField().text(), "2026");
}

// The name as built here is one line ("Guest1234567"); the level line keeps its place under
// it when a longer name comes later.
TEST_F(ProfileSectionTest, TheLevelLineStandsTwoUnitsUnderTheNameAsBuilt) {
    go("profile");
    const rt::TextField& name = profile().nameField();
    const rt::TextField& level = profile().levelField();
    EXPECT_EQ(name.numLines(), 1);
    EXPECT_NEAR(level.y(), name.y() + rt::TextField::GUTTER + name.textHeight() + 2 * Device::f, 1);
    // The references and this position span two visits. The second visit refills the name with two
    // lines but must not move the level line, hence the exact comparison below.
    const double levelY = level.y();
    leave();
    user().name = "Ana Maria Sousa";
    go("profile");
    EXPECT_EQ(name.numLines(), 2);
    EXPECT_EQ(level.y(), levelY);
}

// Two fields share the count and one shows at a time: 99 still uses the large style, 100 the small
// one.
TEST_F(ProfileSectionTest, FromAHundredGameTrophiesTheCountTakesTheSmallerStyle) {
    user().trophiesGameTotal = 99;
    go("profile");
    EXPECT_TRUE(profile().trophiesField().visible());
    EXPECT_FALSE(profile().manyTrophiesField().visible());
    leave();
    user().trophiesGameTotal = 100;
    go("profile");
    EXPECT_FALSE(profile().trophiesField().visible());
    EXPECT_TRUE(profile().manyTrophiesField().visible());
    EXPECT_EQ(profile().manyTrophiesField().text(), "100");
    EXPECT_LT(profile().manyTrophiesField().getTextFormat().size.value_or(0),
              profile().trophiesField().getTextFormat().size.value_or(0));
}

TEST_F(ProfileSectionTest, TheGraphIsHiddenDuringSlidesAndUncoveredAfterTheSlideIn) {
    fillRecord();
    // Two rounds, because leaving has to cover the graph again for the next arrival.
    for (int entry = 0; entry < 2; ++entry) {
        enter();
        // The slide takes about 500 ms. Counted from the entry, the graph is still covered at 490
        // and at 1000 ms, partly uncovered at 1500 and fully uncovered at 2100.
        step(490);
        EXPECT_EQ(maskWidth(), 1) << entry;
        step(20);  // arrived; the reveal waits half a second
        step(490);
        EXPECT_EQ(maskWidth(), 1) << entry;
        step(500);
        EXPECT_GT(maskWidth(), 1) << entry;
        EXPECT_LT(maskWidth(), CORE::stageWidthDevice()) << entry;
        step(600);
        EXPECT_EQ(maskWidth(), CORE::stageWidthDevice()) << entry;
        leave();
        EXPECT_EQ(maskWidth(), 1) << entry;
    }
}

// On a phone whose screen content is scaled, the graph's uncovering edge moves on whole stage
// pixels, never back, and ends on the screen's right edge.
TEST_F(ProfileSectionTest, TheRevealsEdgeMovesOnWholePixels) {
    // Starts the game afresh, in place of the 320 by 480 one from SetUp, on a screen where stage
    // pixels and the section's units differ.
    startOn(720, 1280);
    fillRecord();
    enter();
    step(1000);
    const Box& mask = profile().graph()->graphMask();
    double last = 0;
    for (int frame = 1; maskWidth() < CORE::stageWidthDevice(); ++frame) {
        // Bounds the loop, so a reveal that never finishes fails the test after about 3.4 seconds
        // of stepped time instead of hanging it.
        ASSERT_LT(frame, 200);
        step(17);
        const rt::Matrix toStage = StagePixels::toStage(mask);
        // The mask's right edge in stage pixels: its width times the horizontal scale, plus the
        // offset. The mask's own width may be a fraction as long as this sum is whole.
        const double edge = toStage.a * mask.width() + toStage.tx;
        EXPECT_EQ(edge, std::round(edge)) << "frame " << frame;
        EXPECT_GE(edge, last) << "frame " << frame;
        last = edge;
    }
    EXPECT_EQ(last, 720);
}

// Counted from the entry, the slide ends at about 500 ms and the rings start at about 1500: still
// empty at 1480, growing at 1580, full at 2580. Leaving sets them back to 0, which the second
// round depends on.
TEST_F(ProfileSectionTest, TheRingsGrowFromEmptyAboutASecondAfterEachArrival) {
    fillRecord();
    for (int entry = 0; entry < 2; ++entry) {
        enter();
        step(500);
        EXPECT_EQ(profile().wonRing()->currAng(), 0) << entry;
        EXPECT_EQ(profile().percentRing()->currAng(), 0) << entry;
        step(980);
        EXPECT_EQ(profile().wonRing()->currAng(), 0) << entry;
        step(100);  // a second after the arrival the rings start
        EXPECT_GT(profile().wonRing()->currAng(), 0) << entry;
        step(1000);
        // Angles are whole degrees: 3 won of 12 played is a quarter of 360, so 90, and 0.456 * 360
        // = 164.16 is cut to 164.
        EXPECT_EQ(profile().wonRing()->currAng(), 90) << entry;
        EXPECT_EQ(profile().percentRing()->currAng(), 164) << entry;
        leave();
        EXPECT_EQ(profile().wonRing()->currAng(), 0) << entry;
    }
}

// With no games played there is nothing to divide by, so the won ring has to stay at 0. The other
// ring takes its share straight from the record: 0.25 * 360 = 90.
TEST_F(ProfileSectionTest, NoGamesPlayedLeavesTheWonRingEmpty) {
    user().gamesPercent = 0.25;
    go("profile");
    step(2500);
    EXPECT_EQ(profile().wonField().text(), "0");
    EXPECT_EQ(profile().wonRing()->currAng(), 0);
    EXPECT_EQ(profile().percentRing()->currAng(), 90);
}

// A history longer than the twelve months of a year gives the message. Twelve zeros or no history
// at all give neither message nor dots, and the message from the earlier visit must be gone by
// then.
TEST_F(ProfileSectionTest, ThirteenMonthsShowTheMessageAndNoCurve) {
    user().scoreHistory = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    go("profile");
    ASSERT_NE(profile().graph()->noDataField(), nullptr);
    EXPECT_EQ(profile().graph()->noDataField()->text(), "NO DATA TO SHOW");
    EXPECT_TRUE(profile().graph()->dots().empty());
    leave();
    user().scoreHistory = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    go("profile");
    EXPECT_EQ(profile().graph()->noDataField(), nullptr);
    EXPECT_TRUE(profile().graph()->dots().empty());
    leave();
    user().scoreHistory = nullptr;
    go("profile");
    EXPECT_EQ(profile().graph()->noDataField(), nullptr);
    EXPECT_TRUE(profile().graph()->dots().empty());
}

TEST_F(ProfileSectionTest, TheValuesFollowTheRecordUntilTheScreenIsFirstLeft) {
    go("profile");
    // The event carries no payload: the values are read again from the user model, so the model
    // has to be changed before the announcement.
    auto announce = [] {
        ZulmoEvent updated(ZulmoEvent::PROFILE_UPDATED);
        CentralEventSystem::singleton().dispatchEvent(updated);
    };
    user().score = 777;
    announce();
    // Row 2, counted from 0, is the score.
    EXPECT_EQ(profile().values()->field(2).text(), "777");
    leave();
    EXPECT_FALSE(profile().values()->following());
    user().score = 888;
    announce();
    EXPECT_EQ(profile().values()->field(2).text(), "777");
    // Entering fills the values afresh, so 888 appears, but it does not start the following again:
    // the later 999 stays unseen.
    go("profile");
    EXPECT_EQ(profile().values()->field(2).text(), "888");
    user().score = 999;
    announce();
    EXPECT_EQ(profile().values()->field(2).text(), "888");
}

TEST_F(ProfileSectionTest, TheTrophiesButtonOpensTheDialogWithAFullCupForEachMonthWon) {
    fillRecord();
    go("profile");
    EXPECT_EQ(profile().trophiesPopUp(), nullptr);
    tapAt(profile().trophiesButton());
    ASSERT_NE(profile().trophiesPopUp(), nullptr);
    // The last child is drawn on top, so the dialog covers the rest of the profile.
    EXPECT_EQ(profile().getChildIndex(profile().trophiesPopUp()), profile().numChildren() - 1);

    // A month without trophies gives an empty text, not "0".
    const auto counts = PopUpTrophies::countTexts(user().trophiesGame);
    EXPECT_EQ(counts[0], "2");
    EXPECT_EQ(counts[1], "");
    EXPECT_EQ(counts[4], "3");
    const auto cups = PopUpTrophies::fullCups(user().trophiesMonth);
    EXPECT_FALSE(cups[0]);
    EXPECT_TRUE(cups[1]);

    // No lists yet, or a short one: the months it lacks stay empty.
    const auto none = PopUpTrophies::countTexts(std::nullopt);
    const auto noCups = PopUpTrophies::fullCups(std::nullopt);
    // A list with one entry fills only the first cup; the months past its end must come out empty
    // rather than be read from beyond it.
    const auto shortCups = PopUpTrophies::fullCups(std::vector<int>{1});
    for (int i = 0; i < PopUpTrophies::MONTHS; ++i) {
        EXPECT_EQ(none[i], "") << i;
        EXPECT_FALSE(noCups[i]) << i;
        EXPECT_EQ(shortCups[i], i == 0) << i;
    }

    // The dialog takes a moment to leave. Once it has, the profile must have let go of it, so the
    // pointer is null again.
    profile().trophiesPopUp()->close(PopUpTrophies::ID);
    step(300);
    EXPECT_EQ(profile().trophiesPopUp(), nullptr);
}

TEST_F(ProfileSectionTest, TheSettingsControlLeadsToTheUserNameScreen) {
    go("profile");
    // A square of 20 units whose left side is 40 units from the right edge; the tap lands at its
    // centre, 30 units from that edge and 20 down.
    tapAt(PointM(CORE::stageWidthDef() - 40, 10).setR(20, 20));
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "username");
    // The profile is left on the back stack, so going back from the user name screen can lead to
    // it.
    ASSERT_FALSE(CORE::backSection.empty());
    EXPECT_EQ(CORE::backSection.back(), "profile");
}

TEST_F(ProfileSectionTest, TheBackControlReturnsHome) {
    go("profile");
    // The centre of this rectangle is at 30 across and 20 down, in the profile's units.
    tapAt(PointM(10, 10).setR(40, 20));
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
}

}  // namespace
}  // namespace profile_test
