// Arriving home and leaving it: the order of an arrival, the refreshes it asks for, the
// sign-out of an empty profile, and the one-time hint about the free user-name change.

#include "home/HomeFixture.h"

namespace home_test {
namespace {

const std::string kHint = "You can change your username once for free in your profile!";

/// A game mode still open: it ends on EXIT_GAME and notes what the screen had done by then.
class StubMode : public rt::RefCounted {
  public:
    StubMode() {
        CentralEventSystem::singleton().addEventListener(ZulmoEvent::EXIT_GAME, this,
                                                         &StubMode::onExitGame);
    }
    // Samples the global state inside the event, because gotoSection runs its steps in one call
    // and the test cannot look between them.
    void onExitGame(ItemEvent& event) {
        ++exits;
        payloadEmpty = std::holds_alternative<std::monostate>(event.data);
        backStackThen = CORE::backSection;
        homeXThen = CORE::getSection("home")->x();
    }
    int exits = 0;
    bool payloadEmpty = false;
    std::vector<std::string> backStackThen;
    double homeXThen = 0;
};

class ArrivalTest : public HomeFixture {};

TEST_F(ArrivalTest, AnOpenGameEndsBeforeTheBackStackIsEmptiedAndTheScreenSlides) {
    arriveHome();
    // The tap goes 10 units right of the item's centre, since only the inner half of this side
    // item shows in the band.
    const rt::Point item1 = home().menu()->itemAt(1).localToGlobal({10, 0});
    host().tap(item1.x, item1.y);
    step(600);
    ASSERT_EQ(CORE::getCurrentSectionPath(), "quiz");
    auto mode = rt::make<StubMode>();

    // The way a mode leaves for home by itself.
    CORE::gotoSection("home", SectionDirection::RIGHT);
    // Checked before the clock moves: the exit event has to come from within gotoSection, not from
    // the end of the slide.
    EXPECT_EQ(mode->exits, 1);
    EXPECT_TRUE(mode->payloadEmpty);
    EXPECT_EQ(mode->backStackThen, std::vector<std::string>{"home"});
    // Home still stands one screen width to the left, at -320, where a slide to the right begins.
    EXPECT_EQ(mode->homeXThen, -320);
    EXPECT_TRUE(CORE::backSection.empty());
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
    // Still one after the slide, so finishing the arrival must not announce a second exit.
    EXPECT_EQ(mode->exits, 1);
}

TEST_F(ArrivalTest, LeavingPushesHomeAndEachArrivalEmptiesTheBackStack) {
    arriveHome();
    go("leagues", SectionDirection::LEFT);
    EXPECT_EQ(CORE::backSection, std::vector<std::string>{"home"});
    // A second entry, added by hand, tells emptying the stack apart from taking off just the last
    // entry.
    CORE::backSection.push_back("leagues");
    go("home", SectionDirection::RIGHT);
    EXPECT_TRUE(CORE::backSection.empty());
}

TEST_F(ArrivalTest, TheProfileIsAskedForAgainOnlyAfterAnAnswerWasSaved) {
    arriveHome();
    EXPECT_TRUE(http.sent().empty());

    go("profile", SectionDirection::LEFT);
    // Set by hand in place of a saved answer. The first arrival left it unset and sent no request,
    // so the single request below comes from this flag.
    user().invalidated = true;
    go("home", SectionDirection::RIGHT);
    ASSERT_EQ(http.sent().size(), 1u);
    EXPECT_EQ(http.lastSent().field("action"), "getProfileScore");
    EXPECT_EQ(http.lastSent().field("id_user"), "77");
}

TEST_F(ArrivalTest, TheLevelBarIsRefreshedWhenTheSlideEnds) {
    go("login", SectionDirection::NORMAL);
    CORE::gotoSection("home", SectionDirection::LEFT);
    EXPECT_EQ(home().barScore()->levelLine().text(), "LEVEL 3");
    // Changed once the slide is under way, so the bar already shows 3. It must still do so at 450
    // ms and show 7 at 550 ms, which places the refresh at the end of the slide.
    user().level = 7;
    step(450);
    EXPECT_EQ(home().barScore()->levelLine().text(), "LEVEL 3");
    step(100);
    EXPECT_EQ(home().barScore()->levelLine().text(), "LEVEL 7");
}

TEST_F(ArrivalTest, AnEmptyProfileIsSignedOutAfterTheSlide) {
    go("login", SectionDirection::NORMAL);
    user().name = "";
    // Name and score both have to be empty for the sign-out; the next test fills one of them at a
    // time.
    user().score = 0;
    CORE::gotoSection("home", SectionDirection::LEFT);
    step(450);
    // The flag must still be down at 450 ms and up at 550 ms, while home stays the current screen
    // until the later return to sign-in.
    EXPECT_FALSE(user().userLogOut);
    step(100);
    EXPECT_TRUE(user().userLogOut);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
    // The sign-out returns to the sign-in screen a second later.
    step(1500);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "login");
}

TEST_F(ArrivalTest, ANameOrAScoreKeepsThePlayerSignedIn) {
    for (auto [name, score] : {std::pair{"", 10}, std::pair{"Ana", 0}}) {
        startOn(320, 480);
        user().name = name;
        user().score = score;
        arriveHome();
        // With the 600 ms of arriveHome this makes 1700 ms, long enough for a wrong sign-out and
        // its return a second later to show up in both checks.
        step(1100);
        EXPECT_FALSE(user().userLogOut) << name << " " << score;
        EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
    }
}

TEST_F(ArrivalTest, TheHintIsShownOnceAndOnlyToAccountsThatMayChangeTheirName) {
    struct Case {
        double canEdit;
        std::string type;
        const char* stored;
        bool shown;
    };
    // A nonzero can_edit brings the hint to guest and Facebook accounts, unless the store already
    // holds "14". The two platform accounts get none even with can_edit at 1, and a guest with 0
    // gets none either.
    const std::vector<Case> cases{
        {1, UserController::GUEST, nullptr, true},
        {2, UserController::FACEBOOK, "04", true},
        {1, UserController::GUEST, "14", false},
        {1, UserController::GOOGLE_PLAY, nullptr, false},
        {1, UserController::GAME_CENTER, nullptr, false},
        {0, UserController::GUEST, nullptr, false},
    };
    for (const Case& c : cases) {
        // Emptied by hand because startOn keeps the store, which the last test relies on to play a
        // second run on the same device.
        store.items.clear();
        if (c.stored) {
            // Copies the two characters without the terminating zero, so "04" is stored as two
            // bytes.
            store.items["message_shown"] = std::vector<std::uint8_t>(c.stored, c.stored + 2);
        }
        startOn(320, 480);
        user().can_edit = c.canEdit;
        user().type = c.type;
        arriveHome();
        const std::string label = c.type + " " + std::to_string(c.canEdit);
        if (c.shown) {
            ASSERT_EQ(notification->notices.size(), 1u) << label;
            EXPECT_EQ(notification->notices[0].message, kHint);
            EXPECT_EQ(notification->notices[0].status, 1);
            EXPECT_EQ(notification->notices[0].seconds, 4);
            EXPECT_EQ(store.text("message_shown"), "14") << label;
        } else {
            EXPECT_TRUE(notification->notices.empty()) << label;
            // An arrival without the hint must leave the store alone: "14" stays "14", and a
            // missing entry reads as empty text.
            EXPECT_EQ(store.text("message_shown"), c.stored ? c.stored : "") << label;
        }
    }
}

TEST_F(ArrivalTest, TheHintComesAtTheFirstArrivalOfTheFirstRunOnly) {
    user().can_edit = 1;
    arriveHome();
    go("profile", SectionDirection::LEFT);
    go("home", SectionDirection::RIGHT);
    EXPECT_EQ(notification->notices.size(), 1u);

    // The next run on the same device.
    startOn(320, 480);
    // startOn builds a new user, so the right to change the name is given again; only the stored
    // mark can then hold the hint back.
    user().can_edit = 1;
    arriveHome();
    EXPECT_TRUE(notification->notices.empty());
}

}  // namespace
}  // namespace home_test
