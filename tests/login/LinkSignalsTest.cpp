// The screen's handlers of the game-server link's status signals, heard for the whole run, over
// fake RTMP connections.
#include <gtest/gtest.h>

#include "LoginFixture.h"
#include "controllers/RoomController.h"

namespace login_test {
namespace {

using Moves = std::vector<std::pair<std::string, std::string>>;

// Plays the game server through fake connections and reads what the sign-in screen does in
// response from the recorders for moves, notes and the overlay. A test brings the link up, then
// makes the newest connection succeed, close, fail or be refused. A reconnect opens a further
// connection after a delay, so host time must pass before last() means the new one. Most checks
// compare the full list of moves or notes, so an extra one fails them too.
class LinkSignalsTest : public LoginFixture {
  protected:
    /// A signed-in player (as a success reply leaves the model) whose link is up.
    void signedIn() {
        start();
        user().id = 5;
        user().userLogingIn = false;
        connectLink();
        // Drops what the first connection recorded, so that a test sees just the moves and notes
        // of its own events.
        navigator.moves.clear();
        bar->notes.clear();
    }
    /// The link's delayed reconnect runs.
    void waitForReconnect() { host().step(1300); }
    // Reads the wording from the loaded texts, so a run must have been started before this is
    // called.
    Note disconnected() const { return {text(8), 2, 4}; }
};

TEST_F(LinkSignalsTest, AFirstConnectionGoesHomeWhateverShows) {
    start();
    navigator.path = "profile";
    user().userLogingIn = true;
    connectLink();
    EXPECT_EQ(navigator.moves, (Moves{{"home", SectionDirection::LEFT}}));
    EXPECT_FALSE(user().userLogingIn);
    EXPECT_TRUE(user().userLoggedIn);
}

TEST_F(LinkSignalsTest, AReconnectWhileAGameShowsReentersTheRoomAndStays) {
    signedIn();
    navigator.path = "quiz";
    // Joins a room, which is what gives the reconnect something to enter again; the 1 returns
    // below as the argument of `updateStatus`.
    MainModel::ROOM->signInRoom(1);
    connections.last().closeFromServer();
    EXPECT_EQ(bar->notes, std::vector<Note>{disconnected()});

    waitForReconnect();
    ASSERT_EQ(connections.count(), 2u);
    connections.last().succeed();
    // These are the calls of the second connection alone, so the ones made on the first do not
    // count here.
    const auto& calls = connections.last().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "getUsers");
    EXPECT_EQ(calls[1].name, "updateStatus");
    EXPECT_EQ(calls[1].arguments, std::vector<rt::AmfValue>{1});
    EXPECT_TRUE(navigator.moves.empty());
}

TEST_F(LinkSignalsTest, AReconnectWhileTheSignInScreenShowsGoesHome) {
    signedIn();
    connections.last().closeFromServer();
    waitForReconnect();
    connections.last().succeed();
    // No room was joined, so only the count is asked for.
    ASSERT_EQ(connections.last().calls().size(), 1u);
    EXPECT_EQ(navigator.moves, (Moves{{"home", SectionDirection::LEFT}}));
}

TEST_F(LinkSignalsTest, AfterTheServerWasDownNoDisconnectionSaysItReconnects) {
    // signedIn() is no use here because it accepts the connection. The same event opens the link
    // by hand, and the server then refuses it.
    start();
    user().id = 5;
    user().userLogingIn = false;
    ZulmoEvent loaded(ZulmoEvent::USER_LOAD_COMPLETE);
    CentralEventSystem::singleton().dispatchEvent(loaded);
    loading->show(false, 318, true);
    connections.last().reject();
    EXPECT_EQ(bar->notes, std::vector<Note>{(Note{"Server is down, please try again!", 0, 10})});
    EXPECT_FALSE(loading->shown);
    EXPECT_TRUE(screen().serverDown());

    connections.last().closeFromServer();
    // The count stays at one, so the drop added no note to the refusal.
    EXPECT_EQ(bar->notes.size(), 1u);

    // A later sign-in of the same run, and its link dropping: still no text 8.
    connectLink();
    connections.last().closeFromServer();
    EXPECT_EQ(bar->notes.size(), 1u);
}

TEST_F(LinkSignalsTest, UnableToReconnectSignsOutAndReturnsAtOnce) {
    signedIn();
    loading->show(false, 318, true);
    connections.last().closeFromServer();
    // Each round lets the delay run out and fails the connection just opened. The third failure
    // ends the attempts and brings the "lost" note.
    for (int attempt = 0; attempt < 3; ++attempt) {
        waitForReconnect();
        connections.last().fail();
    }
    EXPECT_EQ(bar->notes,
              (std::vector<Note>{disconnected(), {"Server connection was lost!", 0, 4}}));
    EXPECT_FALSE(loading->shown);
    EXPECT_TRUE(user().userLogOut);
    EXPECT_FALSE(user().userLoggedIn);
    EXPECT_EQ(user().id, -1);
    // The store holds the type with a 4 behind it, as in "gp4", so "4" alone is the empty type.
    EXPECT_EQ(stored("user-type"), "4");
    EXPECT_EQ(navigator.moves, (Moves{{"login", SectionDirection::RIGHT}}));
    // The sign-out's own move follows a second later.
    host().step(1000);
    EXPECT_EQ(navigator.moves,
              (Moves{{"login", SectionDirection::RIGHT}, {"login", SectionDirection::RIGHT}}));
}

TEST_F(LinkSignalsTest, ASignOutClosesTheLinkWithoutAWord) {
    signedIn();
    MainModel::instance().userController->logout();
    // Index 0 is the connection opened by signedIn().
    EXPECT_TRUE(connections.destroyed(0));
    EXPECT_TRUE(bar->notes.empty());
    EXPECT_EQ(stored("user-type"), "4");
}

TEST_F(LinkSignalsTest, TheCountIsShownWhateverScreenShows) {
    signedIn();
    navigator.path = "home";
    // The count arrives wrapped in an array, as the call's single argument.
    connections.last().serverCall("nPlayersUpdate", {rt::AmfArray{57}});
    EXPECT_EQ(screen().onlineUsers().text(), "ONLINE PLAYERS 57");
}

// The real navigator moves the screen here.
class Home : public Section {
  protected:
    void onTransitionIn() override { slideIn(); }
    void onTransitionOut() override { slideOut(); }
};

TEST_F(LinkSignalsTest, LeavingClosesTheOverlayOnceTheSlideHasEnded) {
    start();
    CORE::declareSection<Home>(CORE::LEVEL_2, "home");
    settle();
    loading->show(false, 318, true);
    CORE::gotoSection("home", SectionDirection::LEFT);
    // The overlay is still up after 400 ms and gone after 600, so it closes with the end of the
    // slide and not with its start.
    host().step(400);
    EXPECT_TRUE(loading->shown);
    host().step(200);
    EXPECT_FALSE(loading->shown);

    user().userLoggedIn = true;
    CORE::gotoSection("login", SectionDirection::RIGHT);
    // Checked before any host time passes: the flag falls as the move begins, not when the slide
    // ends.
    EXPECT_FALSE(user().userLoggedIn);
    host().step(600);
    EXPECT_EQ(screen().x(), 0);
}

}  // namespace
}  // namespace login_test
