// The friends frame and its two tabs: the give-up of each tab's overlay, the social sign-in
// and friends request once a run, the sorted list, and holds and taps on its rows.

#include "account/AccountFixture.h"
#include "controllers/FacebookController.h"
#include "framework/StageButtons.h"
#include "view/sections/friends/FriendsListItemRender.h"

namespace account_test {
namespace {

using json = nlohmann::json;
using Notice = RecordingNotification::Notice;

const char* kFriends =
    R"({"data":[{"name":"bob","id":"11"},{"name":"Alice","id":"12"},{"name":"Carol","id":"13"}]})";

class FriendsTest : public AccountFixture {
  protected:
    FacebookSection& friendsScreen() { return screen<FacebookSection>(); }
    FacebookController& controller() { return *MainModel::instance().facebook; }
    /// The controller's sign-in answer, as it comes after the SDK's sign-in.
    void signInToSocial() { controller().loginResult.dispatch(json{{"id", "99"}}); }

    std::vector<std::string> listedNames() {
        std::vector<std::string> names;
        for (const EventData& entry : friendsScreen().dataProvider().value()) {
            names.push_back(std::get<json>(entry)["name"].get<std::string>());
        }
        return names;
    }
    /// The centre of row `index` of the list, in design units.
    static constexpr double rowX = 100;
    static double rowY(int index) { return 98 + 36 * index + 18; }
};

TEST_F(FriendsTest, TheSocialTabSignsInAsksForFriendsAndListsThemByName) {
    go("facebook");
    EXPECT_EQ(sdk.logins.size(), 1u);
    EXPECT_TRUE(overlay->visible());
    EXPECT_EQ(sdk.friendsRequests, 0);
    signInToSocial();
    EXPECT_EQ(sdk.friendsRequests, 1);
    sdk.answerFriends(kFriends);
    // By name regardless of case: a plain comparison would put "Carol" before "bob".
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Alice", "bob", "Carol"}));
    ASSERT_NE(friendsScreen().list(), nullptr);
    EXPECT_FALSE(overlay->visible());

    // A later sign-in or friends answer is no longer heard; a later showing rebuilds the list
    // from the entries received, without asking again.
    signInToSocial();
    EXPECT_EQ(sdk.friendsRequests, 1);
    go("home", SectionDirection::RIGHT);
    EXPECT_EQ(friendsScreen().list(), nullptr);
    go("facebook");
    EXPECT_NE(friendsScreen().list(), nullptr);
    EXPECT_FALSE(overlay->visible());
    EXPECT_EQ(sdk.logins.size(), 1u);
}

TEST_F(FriendsTest, AFriendsAnswerWithoutADataListGivesAnEmptyList) {
    go("facebook");
    signInToSocial();
    sdk.answerFriends(R"({"paging":{}})");
    ASSERT_TRUE(friendsScreen().dataProvider().has_value());
    EXPECT_TRUE(friendsScreen().dataProvider()->empty());
    EXPECT_NE(friendsScreen().list(), nullptr);
}

struct GiveUp {
    const char* path;
    rt::Millis seconds;
};

void PrintTo(const GiveUp& g, std::ostream* out) {
    *out << g.path;
}

class GiveUpTest : public FriendsTest, public testing::WithParamInterface<GiveUp> {};

TEST_P(GiveUpTest, WithoutAnAnswerTheOverlayGivesUpAndGoesHome) {
    CORE::gotoSection(GetParam().path, SectionDirection::LEFT);
    const rt::Millis before = GetParam().seconds * 1000 - 1;
    step(before);
    EXPECT_TRUE(notification->notices.empty());
    EXPECT_TRUE(overlay->visible());
    step(1);
    EXPECT_EQ(notification->notices, (std::vector<Notice>{{text(34), 2, 4, 0}}));
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
    EXPECT_FALSE(overlay->visible());

    // Later showings show the frame without an overlay.
    go(GetParam().path);
    step(12000);
    EXPECT_FALSE(overlay->visible());
    EXPECT_EQ(CORE::getCurrentSectionPath(), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Tabs, GiveUpTest,
                         testing::Values(GiveUp{"facebook", 9}, GiveUp{"friends", 7}));

TEST_F(FriendsTest, SwitchingToTheSocialTabEarlyHandsTheWaitToItsGiveUp) {
    go("friends");
    step(2400);
    // The overlay covers the tabs, so the switch comes by path. The overlay stays up, so its
    // count goes on: the social screen's give-up replaces the contacts' at 7 seconds.
    CORE::gotoSection("facebook", SectionDirection::RIGHT);
    step(6000 - 1);
    EXPECT_TRUE(notification->notices.empty());
    step(1);
    EXPECT_EQ(messages(), (std::vector<std::string>{text(34)}));
}

struct TabCase {
    std::string from;
    std::string tab;
    std::string to;
    /// 1: the screen comes in from the right, as going forward; -1: from the left.
    int side;
};

void PrintTo(const TabCase& c, std::ostream* out) {
    *out << c.tab;
}

class TabTest : public FriendsTest, public testing::WithParamInterface<TabCase> {};

// As in the league pair: the right-hand tab goes forward, the left-hand one back.
TEST_P(TabTest, ATabBringsItsScreenInFromItsOwnSide) {
    const TabCase c = GetParam();
    go(c.from);
    overlay->hide();  // as a reply would, so that the tabs can be pressed
    const auto button = StageButtons::find(stage(), c.tab);
    ASSERT_TRUE(button);
    host().tap(button->rect.x + button->rect.width / 2, button->rect.y + button->rect.height / 2);
    step(250);
    Section* arriving = CORE::getSection(c.to);
    ASSERT_NE(arriving, nullptr);
    EXPECT_GT(arriving->x() * c.side, 0) << "half-way in, x " << arriving->x();
    step(350);
    EXPECT_EQ(CORE::getCurrentSectionPath(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Tabs, TabTest,
                         testing::Values(TabCase{"friends", "FriendsBtnFacebookUp", "facebook", 1},
                                         TabCase{"facebook", "FriendsBtnContactsUp", "friends",
                                                 -1}),
                         [](const testing::TestParamInfo<TabCase>& info) { return info.param.to; });

TEST_F(FriendsTest, LeavingBeforeTheFriendsCameShowsNoOverlayUntilTheyArrive) {
    go("facebook");
    signInToSocial();
    tapDesign(30, 22);  // the back control, left free by the overlay
    step(600);
    ASSERT_EQ(CORE::getCurrentSectionPath(), "home");
    EXPECT_FALSE(overlay->visible()) << "the back control closes the overlay";
    go("facebook");
    EXPECT_FALSE(overlay->visible());
    EXPECT_EQ(friendsScreen().list(), nullptr);
    sdk.answerFriends(kFriends);
    EXPECT_NE(friendsScreen().list(), nullptr);
}

TEST_F(FriendsTest, TheStripShowsThePlayersOnlineKnownAtTheBuild) {
    Game::onlinePlayers = 42;
    go("facebook");
    Game::onlinePlayers = 50;
    go("home", SectionDirection::RIGHT);
    go("facebook");
    bool found = false;
    for (const auto& child : friendsScreen().children()) {
        if (auto* field = dynamic_cast<rt::TextField*>(child.get())) {
            found = found || field->text() == "ONLINE PLAYERS 42";
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(FriendsTest, AHoldOnARowInvitesTheFriendAndATapDoesNothing) {
    go("facebook");
    signInToSocial();
    sdk.answerFriends(kFriends);
    step(100);

    // A tap: press and release at once, and a tap on the plus button.
    tapDesign(rowX, rowY(1));
    step(200);
    const double plusX = 300 - 42 + 10 + 10;
    tapDesign(plusX, rowY(0));
    step(200);
    EXPECT_TRUE(sdk.invites.empty());

    // A hold of more than five ticks of the list's clock, then the release.
    host().press(rowX * Device::fratio, rowY(1) * Device::fratio);
    step(200);
    host().release(rowX * Device::fratio, rowY(1) * Device::fratio);
    ASSERT_EQ(sdk.invites.size(), 1u);
    EXPECT_EQ(sdk.invites[0].title, "Zulmo Quiz");
    EXPECT_EQ(sdk.invites[0].message, "Hi! Come join me at Zulmo Quiz!");
}

}  // namespace
}  // namespace account_test
