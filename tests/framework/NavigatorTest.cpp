/*
 * Drives the section navigator through a simulated host and checks where screens stand, which path
 * is current, how often hooks run and when input returns. The fixture declares stub screens on two
 * display levels and selects the swipe flow; tests then request a path and step the clock through
 * the 500 ms slide. The stubs record their hook calls in static counters, which the fixture clears
 * before a test. During a swipe the old section stays current until both slides end, so many
 * checks are made at 250 ms, halfway through.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "framework/CORE.h"
#include "framework/DisplayManager.h"
#include "framework/SectionFlow.h"

namespace {

struct Counts {
    int init = 0;
    int in = 0;
    int out = 0;
};

// A screen that slides like every screen of the game and counts its hooks.
template <int N>
class Stub : public Section {
  public:
    // Static so that a test can read the counts without holding the screen, which the navigator
    // makes itself. Each N gives a separate class and so separate counts; Broken shares those of
    // Stub<4>.
    static inline Counts counts;

  protected:
    void onInit() override { ++counts.init; }
    void onTransitionIn() override {
        ++counts.in;
        // A transition hook must start the slide itself. Without this call the screen would be
        // counted but not moved by the stub.
        slideIn();
    }
    void onTransitionOut() override {
        ++counts.out;
        slideOut();
    }
};
using Home = Stub<0>;
using Profile = Stub<1>;
using Login = Stub<2>;
using Quiz = Stub<3>;
using Undeclared = Stub<9>;

// A screen whose data step fails.
class Broken : public Stub<4> {
  public:
    // Thrown from the data step and not from onInit, so the counting hooks inherited from the stub
    // stay as they are.
    void onInitData() override { throw std::runtime_error("no data"); }
};

class NavigatorTest : public FrameworkTest {
  protected:
    // The stage width the swipes are measured against: a screen enters from W or -W and leaves to
    // the opposite side.
    static constexpr double W = 320;

    void SetUp() override {
        FrameworkTest::SetUp();
        // The counters are static and outlive the fixture, so without this reset the exact counts
        // expected below would depend on which tests ran earlier in the same process.
        Home::counts = Profile::counts = Login::counts = Quiz::counts = Broken::counts = {};
        // Declaring a path ties it to a class and a level but makes no screen; that happens on the
        // first visit. The two levels let the tests check which screen is drawn above the other.
        CORE::declareSection<Home>(CORE::LEVEL_2, "home");
        CORE::declareSection<Login>(CORE::LEVEL_2, "login");
        CORE::declareSection<Quiz>(CORE::LEVEL_2, "quiz");
        CORE::declareSection<Profile>(CORE::LEVEL_3, "profile");
        CORE::declareSection<Broken>(CORE::LEVEL_3, "broken");
        // Set before each test because one of them switches to the normal flow.
        SectionManager::setFlow(SectionFlow::SWIPE);
    }
    // Gives null for a declared section that has not been visited and throws for a path that was
    // not declared, so call it after the gotoSection that makes the screen.
    Section* section(const std::string& path) { return CORE::getSection(path); }
    bool blocked() { return DisplayManager::instance().blocking(); }
    /// Shows `path` first and lets it arrive, input back.
    void arriveAt(const std::string& path) {
        CORE::gotoSection(path, SectionDirection::NORMAL);
        // 600 ms covers the 500 ms slide and the further 15 ms before input returns, so a test
        // starts from a settled screen.
        host().step(600);
    }
};

TEST_F(NavigatorTest, TheFirstRequestIsShownInPlace) {
    EXPECT_EQ(CORE::getCurrentSectionPath(), "");
    CORE::gotoSection("login", SectionDirection::NORMAL);
    Section* login = section("login");
    ASSERT_NE(login, nullptr);
    // With no earlier section to replace, the screen starts at 0 and not one width to the side,
    // yet its transition-in hook still runs and input is still blocked.
    EXPECT_EQ(login->x(), 0);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "login");
    EXPECT_EQ(Login::counts.init, 1);
    EXPECT_EQ(Login::counts.in, 1);
    EXPECT_TRUE(blocked());

    host().step(500);  // the slide ends at 500 ms; input is back 15 ms later
    EXPECT_TRUE(login->isTransitionInComplete());
    // The clock is advanced directly to hit exact times: at 514 ms input is still blocked, at 515
    // ms it is back.
    rt::Clock::main().advanceBy(14);
    EXPECT_TRUE(blocked());
    rt::Clock::main().advanceBy(1);
    EXPECT_FALSE(blocked());
}

TEST_F(NavigatorTest, AskingForTheCurrentSectionDoesNothing) {
    arriveAt("login");
    // The direction differs from the first request, but the path decides: a request for the
    // current section starts no transition, so the counts and position stay put and input is not
    // blocked.
    CORE::gotoSection("login", SectionDirection::LEFT);
    EXPECT_EQ(Login::counts.in, 1);
    EXPECT_EQ(Login::counts.out, 0);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(section("login")->x(), 0);
}

TEST_F(NavigatorTest, GoingLeftSlidesBothAndGoingBackRightEntersFromTheLeft) {
    arriveAt("home");
    Section* home = section("home");
    CORE::gotoSection("profile", SectionDirection::LEFT);
    Section* profile = section("profile");
    // Going left puts the new screen one width to the right, at 320, before anything moves. It
    // then travels to 0 while the old one goes from 0 to -320.
    EXPECT_EQ(profile->x(), W);
    EXPECT_EQ(Profile::counts.init, 1);

    host().step(250);
    // Halfway through, the checks ask for a range and not a position, so they hold for whatever
    // easing the slide uses.
    EXPECT_GT(profile->x(), 0);
    EXPECT_LT(profile->x(), W);
    EXPECT_LT(home->x(), 0);
    EXPECT_GT(home->x(), -W);
    EXPECT_NE(home->parent(), nullptr);  // both on display until the slides end
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");

    host().step(250);
    EXPECT_EQ(profile->x(), 0);
    EXPECT_EQ(home->x(), -W);
    // The old screen is taken off the display once it has left, but the object lives on; that is
    // why the pointer taken earlier can still be used for the way back.
    EXPECT_EQ(home->parent(), nullptr);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "profile");

    CORE::gotoSection("home", SectionDirection::RIGHT);
    // Home was left at -320 by the first swipe, which is where a move to the right has to start
    // from.
    EXPECT_EQ(home->x(), -W);
    host().step(250);
    EXPECT_GT(home->x(), -W);
    EXPECT_LT(home->x(), 0);
    EXPECT_GT(profile->x(), 0);
    host().step(250);
    EXPECT_EQ(home->x(), 0);
    EXPECT_EQ(profile->x(), W);
    EXPECT_EQ(Home::counts.init, 1);  // made once, kept
    EXPECT_EQ(Home::counts.in, 2);
}

TEST_F(NavigatorTest, GoingRightToASectionNeverShownMovesItToTheLeftFirst) {
    arriveAt("home");
    CORE::gotoSection("quiz", SectionDirection::RIGHT);
    // A new screen has no earlier slide that left it on the proper side, so the navigator has to
    // place it at -320 itself.
    EXPECT_EQ(section("quiz")->x(), -W);
}

TEST_F(NavigatorTest, DuringASwipeTheOldSectionIsCurrentAndAskingForItIsIgnored) {
    arriveAt("home");
    CORE::gotoSection("profile", SectionDirection::LEFT);
    host().step(250);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
    // Home is still the current path at this point, so the request counts as one for the current
    // section. The swipe is not reversed: home keeps its single entry from arriveAt and its single
    // exit, and profile still arrives 250 ms later.
    CORE::gotoSection("home", SectionDirection::RIGHT);
    EXPECT_EQ(Home::counts.in, 1);
    EXPECT_EQ(Home::counts.out, 1);
    EXPECT_EQ(Profile::counts.out, 0);
    host().step(250);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "profile");
    EXPECT_EQ(section("profile")->x(), 0);
}

TEST_F(NavigatorTest, InputComesBack15msAfterBothSlidesEnd) {
    arriveAt("home");
    CORE::gotoSection("profile", SectionDirection::LEFT);
    EXPECT_TRUE(blocked());
    host().step(500);
    // The 15 ms wait starts when the slides end, so the block lasts until 515 ms after the request
    // even though both screens are already in place at 500 ms.
    rt::Clock::main().advanceBy(14);
    EXPECT_TRUE(blocked());
    rt::Clock::main().advanceBy(1);
    EXPECT_FALSE(blocked());
}

TEST_F(NavigatorTest, ALevel3SectionSlidesOutAboveALevel2One) {
    arriveAt("profile");
    CORE::gotoSection("home", SectionDirection::RIGHT);
    // Checked halfway because both screens have a parent only while the slides run; at the end the
    // old one is detached.
    host().step(250);
    auto& manager = DisplayManager::instance();
    EXPECT_EQ(section("profile")->parent(), &manager.level(CORE::LEVEL_3));
    EXPECT_EQ(section("home")->parent(), &manager.level(CORE::LEVEL_2));
    // A higher child index is drawn later and so on top. Comparing the two level containers shows
    // that the leaving screen covers the arriving one.
    EXPECT_GT(stage().getChildIndex(&manager.level(CORE::LEVEL_3)),
              stage().getChildIndex(&manager.level(CORE::LEVEL_2)));
}

TEST_F(NavigatorTest, SectionsAreMadeOnTheirFirstVisit) {
    // A declared but unvisited section gives null, by path and by class alike, while an undeclared
    // one throws. Callers have to tell the two cases apart.
    EXPECT_EQ(CORE::getSection("quiz"), nullptr);
    EXPECT_EQ(CORE::getSection<Quiz>(), nullptr);
    arriveAt("quiz");
    EXPECT_EQ(CORE::getSection<Quiz>(), section("quiz"));
}

TEST_F(NavigatorTest, UndeclaredSectionsAreNotFound) {
    try {
        CORE::gotoSection("nowhere", SectionDirection::LEFT);
        // FAIL records the failure and returns from the test, so it does not reach the catch
        // block.
        FAIL() << "found an undeclared path";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "Section nowhere not found. Use addSection() to add the section to the "
                     "navigation engine.");
    }
    EXPECT_EQ(SectionManager::direction(), SectionDirection::LEFT);  // stored before the lookup
    EXPECT_THROW(CORE::getSection("nowhere"), std::invalid_argument);
    try {
        CORE::getSection<Undeclared>();
        FAIL() << "found an undeclared class";
    } catch (const std::invalid_argument& error) {
        // The message for a class lookup must name the class, template argument included. The
        // check looks for a part of the text because the rest of the type name depends on the
        // platform.
        EXPECT_NE(std::string(error.what()).find("Stub<9>"), std::string::npos) << error.what();
    }
}

TEST_F(NavigatorTest, AFailingDataStepStillMovesToTheSection) {
    arriveAt("home");
    CORE::gotoSection("broken", SectionDirection::LEFT);
    host().step(600);
    // The exception from the data step must neither reach this test nor stop the move: the screen
    // becomes current, stands at 0 and input is given back as usual.
    EXPECT_EQ(CORE::getCurrentSectionPath(), "broken");
    EXPECT_EQ(section("broken")->x(), 0);
    EXPECT_FALSE(blocked());
}

TEST_F(NavigatorTest, AskingAgainForTheArrivingSectionLetsItsSlideGoOn) {
    arriveAt("home");
    CORE::gotoSection("profile", SectionDirection::LEFT);
    host().step(250);
    const double midway = section("profile")->x();
    CORE::gotoSection("profile", SectionDirection::LEFT);
    // Had the second request restarted the slide, profile would have jumped back to 320 here and
    // the transition-in count would end at 2.
    EXPECT_EQ(section("profile")->x(), midway);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
    EXPECT_EQ(Home::counts.out, 1);
    host().step(250);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "profile");
    EXPECT_EQ(section("profile")->x(), 0);
    EXPECT_EQ(Profile::counts.in, 1);
}

TEST_F(NavigatorTest, ARequestDuringATransitionFinishesTheRunningOneFirst) {
    arriveAt("home");
    CORE::gotoSection("profile", SectionDirection::LEFT);
    host().step(250);
    // The request for quiz comes at 250 ms, with home and profile still sliding. The running swipe
    // is completed at once: home jumps to -320 and is detached, profile becomes current, and then
    // profile starts to leave for quiz.
    CORE::gotoSection("quiz", SectionDirection::LEFT);
    Section* home = section("home");
    Section* profile = section("profile");
    EXPECT_EQ(home->x(), -W);
    EXPECT_EQ(home->parent(), nullptr);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "profile");
    EXPECT_EQ(Profile::counts.out, 1);
    // The new swipe takes its full 500 ms from the second request, so it ends 750 ms after the
    // first one.
    host().step(500);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "quiz");
    EXPECT_EQ(profile->x(), -W);
    EXPECT_EQ(profile->parent(), nullptr);
    EXPECT_EQ(section("quiz")->x(), 0);
    rt::Clock::main().advanceBy(15);
    EXPECT_FALSE(blocked());
}

TEST_F(NavigatorTest, TheNormalFlowMovesTheOldSectionOutFirst) {
    arriveAt("home");
    SectionManager::setFlow(SectionFlow::NORMAL);
    CORE::gotoSection("profile", SectionDirection::LEFT);
    Section* profile = section("profile");
    // The two slides run one after the other in this flow: home leaves from 0 to 500 ms, profile
    // enters from 500 to 1000 ms. Until home is gone, profile is not on the display at all.
    host().step(250);
    EXPECT_EQ(profile->parent(), nullptr);
    host().step(250);
    EXPECT_EQ(section("home")->parent(), nullptr);
    EXPECT_NE(profile->parent(), nullptr);
    // The path changes when the arriving screen has finished, so home is still current here
    // although it is already detached.
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
    host().step(500);
    EXPECT_EQ(profile->x(), 0);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "profile");
}

TEST_F(NavigatorTest, ASecondNavigatorIsRefused) {
    // Makes sure that the one allowed instance exists, so that the constructor below is a second
    // one.
    SectionManager::instance();
    try {
        SectionManager second;
        FAIL() << "constructed a second navigator";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "SectionManager can only be accessed through SectionManager.instance");
    }
}

}  // namespace
