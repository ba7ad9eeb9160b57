// The simulated players: kept across restarts, counted online and in the room, answering
// every question of a round.

#include <gtest/gtest.h>

#include <set>

#include "Bots.h"
#include "GameRules.h"
#include "GameTestServer.h"
#include "TestClient.h"

namespace devserver::test {
namespace {

// Keeps the order in which the bots were prepared, which the restart test compares.
std::vector<std::int64_t> idsOf(const Bots& bots) {
    std::vector<std::int64_t> ids;
    for (const Bots::Bot& bot : bots.bots()) {
        ids.push_back(bot.userId);
    }
    return ids;
}

TEST(BotsTest, ARestartReusesTheBotsAndAddsOnlyTheMissingOnes) {
    GameTestServer server(3);
    // A second Bots object on the same database plays the part of a restarted server.
    Bots again(server.db, server.api.accounts(), server.api.rounds());
    again.prepare(3);
    const auto three = idsOf(again);
    EXPECT_EQ(std::set(three.begin(), three.end()).size(), 3u);

    Bots more(server.db, server.api.accounts(), server.api.rounds());
    more.prepare(5);
    const auto five = idsOf(more);
    ASSERT_EQ(five.size(), 5u);
    // The known bots come first and in the same order, with new ones added behind them; asking for
    // fewer takes them from the front.
    EXPECT_EQ(std::vector(five.begin(), five.begin() + 3), three);

    Bots fewer(server.db, server.api.accounts(), server.api.rounds());
    fewer.prepare(2);
    EXPECT_EQ(idsOf(fewer), std::vector(three.begin(), three.begin() + 2));
    EXPECT_EQ(server.api.accounts().profile(three[0])["name"], "Tiki Taka");
}

TEST(BotsTest, BotsCountOnlineAndInTheRoomAndAnswerEveryQuestion) {
    GameTestServer server(4);
    TestClient player(server);
    ASSERT_TRUE(player.connectAs(server.signedInUser()));
    player.call("getUsers");
    player.call("updateStatus", {1});
    player.sync();
    server.pushCounts();
    player.sync();
    // Four bots and one player make 5 in both counts. The online count comes twice, as the answer
    // to `getUsers` and as the count told to a newcomer.
    EXPECT_EQ(player.pushes(), (std::vector<std::string>{"nPlayersUpdate [5]", "nPlayersUpdate [5]",
                                                         "nPlayersRoomUpdate [5]"}));

    const std::int64_t start = rules::roundStartMs(kFirstRound);
    // Moves in steps of one second through the five 20 s questions, so each bot's answer falls due
    // along the way instead of in one jump.
    for (std::int64_t t = start; t <= start + 100'000; t += 1'000) {
        server.setTime(t);
    }
    const auto ranking = server.api.rounds().ranking(kFirstRound, 10);
    // The connected player gave no answer and has no row; the four rows are the bots'.
    ASSERT_EQ(ranking.size(), 4u);
    for (const auto& row : ranking) {
        EXPECT_EQ(row["answers"], 5) << row["name"];
        EXPECT_LE(row["score"].get<int>(), 5 * rules::kLevels * 10);
    }
    EXPECT_FALSE(server.api.rounds().settle(kFirstRound)) << "the results push settled it";
}

}  // namespace
}  // namespace devserver::test
