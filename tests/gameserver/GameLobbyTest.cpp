// Who may connect, the player counts and the room, a second login, and the time to the next
// round, over loopback.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameRules.h"
#include "GameTestServer.h"
#include "TestClient.h"
#include "runtime/net/RtmpStatus.h"

namespace devserver::test {
namespace {

using Pushes = std::vector<std::string>;

class GameLobbyTest : public ::testing::Test {
  protected:
    /// Lets every push sent so far arrive, then hands them over.
    Pushes take(TestClient& client) {
        // Count changes are gathered and sent by `pushCounts`, so they are flushed before the
        // round trip of `sync` brings them in. Clearing `received` afterwards makes the next call
        // return only newer pushes; the connection statuses are kept.
        server.pushCounts();
        client.sync();
        Pushes pushes = client.pushes();
        client.received.clear();
        return pushes;
    }

    // Has to stay above the clients, which are built on it: members are destroyed in reverse
    // order, so the clients go first.
    GameTestServer server;
    TestClient alice{server};
    TestClient bob{server};
};

// Each `take` empties one client's pushes, so an empty list means that client was told nothing
// since its last `take`. The online count goes to everyone connected, the room count to those in
// the room.
TEST_F(GameLobbyTest, CountsFollowConnectionsAndTheRoom) {
    ASSERT_TRUE(alice.connectAs(server.signedInUser()));
    EXPECT_EQ(take(alice), (Pushes{"nPlayersUpdate [1]"}));
    ASSERT_TRUE(bob.connectAs(server.signedInUser()));
    EXPECT_EQ(take(alice), (Pushes{"nPlayersUpdate [2]"}));
    EXPECT_EQ(take(bob), (Pushes{"nPlayersUpdate [2]"}));

    bob.call("updateStatus", {1});
    EXPECT_EQ(take(bob), (Pushes{"nPlayersRoomUpdate [1]"}));
    EXPECT_EQ(take(alice), Pushes{}) << "the room count goes to the room only";

    alice.call("updateStatus", {1});
    alice.call("updateStatus", {1});
    EXPECT_EQ(take(alice), (Pushes{"nPlayersRoomUpdate [2]"})) << "a second join changes nothing";
    EXPECT_EQ(take(bob), (Pushes{"nPlayersRoomUpdate [2]"}));

    bob.call("updateStatus", {0});
    EXPECT_EQ(take(alice), (Pushes{"nPlayersRoomUpdate [1]"}));
    EXPECT_EQ(take(bob), Pushes{});

    bob.call("getUsers");
    EXPECT_EQ(take(bob), (Pushes{"nPlayersUpdate [2]"}));
    EXPECT_EQ(take(alice), Pushes{});

    alice.call("updateStatus", {7});
    EXPECT_EQ(take(alice), Pushes{}) << "there is no room 7";
    EXPECT_EQ(server.game.counts(), (Lobby::Counts{2, 1}));
}

TEST_F(GameLobbyTest, ALeavingPlayerLeavesTheCountsAndTheRoom) {
    // Held by pointer so that the test can end this connection midway by destroying the client.
    auto carol = std::make_unique<TestClient>(server);
    ASSERT_TRUE(alice.connectAs(server.signedInUser()));
    ASSERT_TRUE(carol->connectAs(server.signedInUser()));
    alice.call("updateStatus", {1});
    carol->call("updateStatus", {1});
    take(*carol);
    take(alice);

    carol.reset();
    // The server notices the lost connection only while it is polled, so the counts are awaited
    // rather than read at once.
    ASSERT_TRUE(server.pollUntil([&] { return server.game.counts().online == 1; }));
    EXPECT_EQ(take(alice), (Pushes{"nPlayersUpdate [1]", "nPlayersRoomUpdate [1]"}));
    EXPECT_EQ(server.game.playersOnline(), 1);
    EXPECT_TRUE(server.logged({"dropped"}));
}

TEST_F(GameLobbyTest, ASecondLoginClosesTheOlderConnection) {
    const std::int64_t user = server.signedInUser();
    ASSERT_TRUE(alice.connectAs(user));
    alice.call("updateStatus", {1});
    take(alice);

    ASSERT_TRUE(bob.connectAs(user));
    // The first status is the successful connect, the second the close. The older connection hears
    // `doubleLogin` as well, and its place in the room is given up, not passed on to the new one.
    ASSERT_TRUE(server.pollUntil([&] { return alice.statuses.size() == 2; }));
    EXPECT_EQ(alice.statuses.back(), rt::RtmpStatus::kConnectClosed);
    EXPECT_EQ(alice.pushes(), (Pushes{"doubleLogin []"}));
    EXPECT_EQ(server.game.counts(), (Lobby::Counts{1, 0})) << "the new login is not in the room";
    bob.call("getUsers");
    EXPECT_EQ(take(bob), (Pushes{"nPlayersUpdate [1]", "nPlayersUpdate [1]"}))
        << "the answer, and the count every newcomer is told though it did not change";
    EXPECT_TRUE(server.logged({"user " + std::to_string(user), "connected again"}));
}

TEST_F(GameLobbyTest, OnlyAUserWhoSignedInWithinTheHourGetsIn) {
    const std::int64_t signedIn = server.signedInUser();
    // A real account that never started a session, which separates "unknown" from "not signed in".
    const std::int64_t neverSignedIn = server.api.accounts().createGuest("pw4guest").id;
    struct Case {
        std::string what;
        rt::AmfValue argument;
        std::string app;
    };
    // Each row differs from a valid login in one point. The id has to arrive as a whole number:
    // the text form of a valid id and the same id plus 0.5 are both refused.
    const std::vector<Case> cases = {
        {"a user without a session", static_cast<double>(neverSignedIn), "zulmo"},
        {"an unknown user", 999'999.0, "zulmo"},
        {"a user id as text", std::to_string(signedIn), "zulmo"},
        {"a fractional user id", signedIn + 0.5, "zulmo"},
        {"no user id", rt::AmfNull{}, "zulmo"},
        {"another application", static_cast<double>(signedIn), "other"},
    };
    for (const Case& c : cases) {
        TestClient client(server);
        EXPECT_EQ(client.connect(c.argument, c.app), rt::RtmpStatus::kConnectRejected) << c.what;
        // A refused client gets two statuses, the rejection and then the close, so the server does
        // not keep the connection open.
        ASSERT_TRUE(server.pollUntil([&] { return client.statuses.size() == 2; })) << c.what;
        EXPECT_EQ(client.statuses[1], rt::RtmpStatus::kConnectClosed) << c.what;
    }
    EXPECT_EQ(server.game.counts(), (Lobby::Counts{0, 0}));
    EXPECT_TRUE(server.logged({"rejected", "Sign in first."}));

    // One millisecond past the window is enough to be refused, and a new session for the same user
    // opens the door again.
    server.setTime(server.clock.nowMs() + GameServer::kSignInWindowMs + 1);
    EXPECT_EQ(alice.connect(static_cast<double>(signedIn)), rt::RtmpStatus::kConnectRejected)
        << "the sign-in is more than an hour old";
    server.api.accounts().startSession(signedIn);
    EXPECT_EQ(bob.connect(static_cast<double>(signedIn)), rt::RtmpStatus::kConnectSuccess);
}

// A round lasts 120 s and the answer names the round now running: 45,678 ms into it leaves 74,322.
// At its very start the answer is the full 120,000, not 0, and 1 ms before the end it is 1.
TEST_F(GameLobbyTest, TheTimeToTheNextRoundFollowsTheClock) {
    ASSERT_TRUE(alice.connectAs(server.signedInUser()));
    const struct {
        std::int64_t round;
        std::int64_t offset;
        std::int64_t untilNext;
    } cases[] = {
        {0, 0, 120'000}, {0, 1, 119'999}, {0, 45'678, 74'322},
        {0, 119'999, 1}, {1, 0, 120'000}, {5, 100'000, 20'000},
    };
    for (const auto& c : cases) {
        const std::int64_t round = kFirstRound + c.round;
        server.setTime(rules::roundStartMs(round) + c.offset);
        const rt::AmfArray answer = alice.sync();
        EXPECT_EQ(describe("timeToNextRound", answer),
                  describe("timeToNextRound", {c.untilNext, round}))
            << c.round << "+" << c.offset;
    }
}

// Telling everybody at every join would cost 1 + 2 + ... + 100 = 5050 pushes. Gathering the
// changes keeps it to two a player, yet the last push each one hears must still be the full count
// of 100.
TEST(GameLobbyCountsTest, AHundredJoinsCostCountPushesLinearInThePlayers) {
    GameTestServer server(0, 1000);
    std::vector<std::unique_ptr<TestClient>> players;
    for (int i = 0; i < 100; ++i) {
        players.push_back(std::make_unique<TestClient>(server));
        ASSERT_TRUE(players.back()->connectAs(server.signedInUser()));
    }
    server.pushCounts();
    std::size_t pushes = 0;
    for (auto& player : players) {
        player->sync();
        pushes += player->pushes().size();
        ASSERT_FALSE(player->pushes().empty());
        EXPECT_EQ(player->pushes().back(), "nPlayersUpdate [100]");
    }
    // Each player hears at most its own join's push and the latest count: not one per join.
    EXPECT_LE(pushes, 200u);
}

}  // namespace
}  // namespace devserver::test
