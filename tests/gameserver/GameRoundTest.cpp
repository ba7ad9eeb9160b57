// A whole round on the manual clock, watched by a client in the room over loopback: each push
// at its moment with its arguments, and the round settled before its results go out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRules.h"
#include "GameTestServer.h"
#include "TestClient.h"

namespace devserver::test {
namespace {

// The test server's clock begins 1000 ms before this moment, so SetUp can connect a player and
// release the counts without reaching the round.
const std::int64_t kStart = rules::roundStartMs(kFirstRound);

class GameRoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        userId = server.signedInUser();
        ASSERT_TRUE(player.connectAs(userId));
        // This call, which the outsider in the last test never makes, is what puts the player
        // among those who hear round pushes.
        player.call("updateStatus", {1});
        player.sync();
        // Moves the clock by the push interval, 1 ms here, so that held counts arrive now and are
        // cleared below instead of turning up in a test's first check.
        server.pushCounts();
        player.sync();
        player.received.clear();
    }

    /// The pushes that arrive when the clock reaches `ms`, after none arrived a millisecond
    /// before.
    std::vector<std::string> pushesAt(std::int64_t ms) {
        // The clock jumps here from the previous step, so a push due anywhere in between shows up
        // as early. The message calls front() only when the check fails, which means the list has
        // an entry.
        server.setTime(ms - 1);
        player.sync();
        EXPECT_TRUE(player.pushes().empty()) << "early: " << player.pushes().front();
        player.received.clear();
        server.setTime(ms);
        player.sync();
        std::vector<std::string> pushes = player.pushes();
        for (const auto& r : player.received) {
            EXPECT_EQ(r.atMs, ms) << r.name;
        }
        player.received.clear();
        return pushes;
    }

    std::string round(std::int64_t offset = 0) const {
        return std::to_string(kFirstRound + offset);
    }

    GameTestServer server;
    TestClient player{server};
    std::int64_t userId = 0;
};

TEST_F(GameRoundTest, TheRoomHearsEachStepOfTheRoundAtItsMoment) {
    // Offsets are milliseconds from the round's start and must rise, since each row moves the
    // clock on. The 0 and 120'000 rows expect the end of one round before the start of the next.
    const std::vector<std::pair<std::int64_t, std::vector<std::string>>> steps = {
        {0, {"roundEnd []", "roundStart [" + round() + "]"}},
        {10'000, {"roundQuestion [" + round() + ", 1]"}},
        {30'000, {"roundQuestion [" + round() + ", 2]"}},
        {50'000, {"roundQuestion [" + round() + ", 3]"}},
        {70'000, {"roundQuestion [" + round() + ", 4]"}},
        {90'000, {"roundQuestion [" + round() + ", 5]"}},
        {100'000, {"roundResults [" + round() + "]"}},
        {120'000, {"roundEnd []", "roundStart [" + round(1) + "]"}},
    };
    for (const auto& [offset, expected] : steps) {
        EXPECT_EQ(pushesAt(kStart + offset), expected) << "at " << offset;
    }
}

TEST_F(GameRoundTest, TheResultsGoOutAfterTheRoundIsSettled) {
    server.setTime(kStart + 15'000);
    const auto set = server.api.rounds().questions(kFirstRound);
    const RoundQuestion& first = set.front();
    server.api.rounds().saveAnswer(userId, {first.questionId, first.level, 1.0, true});
    // Stops a millisecond before the results and drops the question pushes, so the next thing
    // received can only come from the results step.
    server.setTime(kStart + 99'999);
    player.sync();
    player.received.clear();

    // Setting the clock alone does not poll. The loop below does, and it ends at the first push,
    // so the ranking is read as early as a client could ask for it.
    server.clock.set(kStart + 100'000);
    ASSERT_TRUE(server.pollUntil([&] { return !player.received.empty(); }));
    EXPECT_EQ(player.pushes(), (std::vector<std::string>{"roundResults [" + round() + "]"}));
    // A settled round's ranking carries the bonus, which only settling adds.
    const auto ranking = server.api.rounds().ranking(kFirstRound, 10);
    // The server runs without bots here, so the player's single answer makes the only entry.
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking[0]["bonus"], rules::roundBonus(1, 1));
    EXPECT_TRUE(server.logged({"round " + round(), "settled"}));
}

TEST_F(GameRoundTest, AClientOutsideTheRoomHearsNoRoundPushes) {
    TestClient outsider(server);
    ASSERT_TRUE(outsider.connectAs(server.signedInUser()));
    server.pushCounts();
    outsider.sync();
    outsider.received.clear();
    player.sync();
    player.received.clear();
    for (std::int64_t offset = 0; offset <= 120'000; offset += 10'000) {
        server.setTime(kStart + offset);
    }
    outsider.sync();
    EXPECT_TRUE(outsider.pushes().empty());
    player.sync();
    // Two pushes at 0, five questions, one results push and two more at 120'000 make 10, which
    // shows that the rounds did run while the outsider heard nothing.
    EXPECT_EQ(player.pushes().size(), 10u);
}

}  // namespace
}  // namespace devserver::test
