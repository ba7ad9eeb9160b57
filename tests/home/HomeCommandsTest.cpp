// The command grid: where each command leads, and the player count on the friends button.

#include <algorithm>

#include "home/HomeFixture.h"

namespace home_test {
namespace {

// At 320 x 480 the grid's corner is at (11, 306); the buttons are 99 by 50, in columns at
// 0, 99 and 199 and rows at 0 and 50 from there.
constexpr rt::Point kFriends{60, 331};
// Each point is about the middle of its cell: here 11 + 99 + 49 = 159 across and 306 + 25 = 331
// down. The lower row lies 50 further down, at 381.
constexpr rt::Point kProfile{159, 331};
constexpr rt::Point kLeagues{259, 331};
constexpr rt::Point kTopPlayers{60, 381};
constexpr rt::Point kEmptyCell{159, 381};
constexpr rt::Point kSignOut{259, 381};

class HomeCommandsTest : public HomeFixture {
  protected:
    /// The grid's player count.
    const rt::TextField* label() {
        // Finds the grid by its type, whatever its place among home's children. Without a grid the
        // result is null, and callers use it unchecked, so they must arrive home first.
        for (const auto& child : home().children()) {
            if (auto* grid = dynamic_cast<HomeCommands*>(child.get())) {
                return &grid->onlineLabel();
            }
        }
        return nullptr;
    }
};

TEST_F(HomeCommandsTest, EachCommandLeadsToItsScreen) {
    struct Case {
        const char* what;
        rt::Point at;
        const char* screen;
        bool signedOut;
    };
    // The badge point, y 349, still lies within the friends button, which spans 306 to 356.
    // Sign-out has to stay the last row, because the check after the loop waits for its return to
    // the sign-in screen.
    const std::vector<Case> cases{
        {"friends", kFriends, "home", false},
        {"the badge on friends", {kFriends.x, 349}, "home", false},
        {"profile", kProfile, "profile", false},
        {"leagues", kLeagues, "leagues", false},
        {"top players", kTopPlayers, "topplayers", false},
        {"the empty cell", kEmptyCell, "home", false},
        {"sign-out", kSignOut, "home", true},
    };
    for (const Case& c : cases) {
        // A fresh start for each row, so neither the screen reached nor a sign-out carries over to
        // the next.
        startOn(320, 480);
        arriveHome();
        host().tap(c.at.x, c.at.y);
        step(600);
        EXPECT_EQ(CORE::getCurrentSectionPath(), c.screen) << c.what;
        if (std::string(c.screen) != "home") {
            // Checked only for commands that leave home, since the others set no new direction to
            // compare.
            EXPECT_EQ(SectionManager::direction(), SectionDirection::LEFT) << c.what;
        }
        EXPECT_EQ(user().userLogOut, c.signedOut) << c.what;
    }
    // The sign-out returns to the sign-in screen a second later.
    step(1000);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "login");
}

TEST_F(HomeCommandsTest, TheFriendsButtonShowsItsPressedLookUnderTheCount) {
    arriveHome();
    CanvasBitmap& buttons = home().canvas()->layer();
    // This pixel lies 9 right of and 6 below the grid's corner, inside the friends button but far
    // from the press point, so a change there shows that the whole button was redrawn.
    const std::uint32_t up = buttons.pixels().getPixel32(20, 312);
    // Presses at the badge's height: the count drawn over the button must not keep the press from
    // reaching it.
    host().press(kFriends.x, 349);
    EXPECT_NE(buttons.pixels().getPixel32(20, 312), up);
    host().release(kFriends.x, 349);
    EXPECT_EQ(buttons.pixels().getPixel32(20, 312), up);
}

TEST_F(HomeCommandsTest, TheCountFollowsTheGameServerForTheWholeRun) {
    // Set before home is built, so the label has to start from the stored count without waiting
    // for a signal.
    Game::onlinePlayers = 42;
    arriveHome();
    EXPECT_EQ(label()->text(), "42");

    Red5Conn& link = *MainModel::RED5;
    link.onlinePlayersUpdatedSignal.dispatch(57);
    EXPECT_EQ(label()->text(), "57");
    go("profile", SectionDirection::LEFT);
    // Sent while another screen is showing; the label must keep listening while home is away, or
    // it would still read 57 on return.
    link.onlinePlayersUpdatedSignal.dispatch(1234);
    go("home", SectionDirection::RIGHT);
    EXPECT_EQ(label()->text(), "1234");
}

TEST_F(HomeCommandsTest, BuildingTheGridAsksTheServerForTheCount) {
    // The link is up before home is built, so the request made while building the grid has a
    // connection to go out on.
    MainModel::RED5->connect();
    connections.last().succeed();
    arriveHome();
    // A reference, so the second count below also sees calls made after this line. It must still
    // be 1, as coming back to home does not build the grid again.
    const auto& calls = connections.last().calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const auto& call) { return call.name == "getUsers"; }),
              1);

    go("profile", SectionDirection::LEFT);
    go("home", SectionDirection::RIGHT);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const auto& call) { return call.name == "getUsers"; }),
              1);
}

}  // namespace
}  // namespace home_test
