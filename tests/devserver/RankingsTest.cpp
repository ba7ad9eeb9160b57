// The five ranking tables, the friends' league and the users list, over loopback HTTP.

#include <gtest/gtest.h>

#include "ApiError.h"
#include "GameRules.h"
#include "TestPlayer.h"
#include "TestServer.h"

namespace devserver::test {
namespace {

// Four guests share one server whose clock the tests move by hand. Tests build up scores with
// playRound, then read the tables through the same HTTP actions a client would call.
class RankingsTest : public ::testing::Test {
  protected:
    // The members are already constructed when this body runs, so the server is there to take the
    // sign-ins. Players without points are later expected in this same order.
    RankingsTest() {
        for (TestPlayer* p : {&ann, &ben, &cid, &dee}) {
            p->signInAsGuest();
        }
    }

    /// Plays one round: each player answers the questions of the given levels correctly at
    /// 0.2 s (full points), then the round is settled.
    void playRound(const std::vector<std::pair<TestPlayer*, std::vector<int>>>& plays) {
        // The round comes from the server's own clock, so the answers below belong to the round
        // that is running.
        const std::int64_t round = rules::roundIdAt(server.clock.nowMs());
        for (const RoundQuestion& q : server.api.rounds().questions(round)) {
            for (const auto& [player, levels] : plays) {
                // Entry i of a player's list is the level chosen for question i + 1, so {6, 6, 6}
                // answers questions 1 to 3 at level 6 for 3 * 60 = 180 points. The size check must
                // come first, as it guards the index. A round has five question numbers, so
                // entries past the fifth have no effect.
                if (q.number <= static_cast<int>(levels.size()) &&
                    levels[q.number - 1] == q.level) {
                    player->call("saveAnswer", {{"answer_time", "0.2"},
                                                {"id_user", std::to_string(player->id)},
                                                {"id_question", std::to_string(q.questionId)},
                                                {"is_correct", "1"},
                                                {"level", std::to_string(q.level)}});
                }
            }
        }
        // Settling comes after all answers, because a settled round refuses more. Moving the clock
        // on by a whole round then gives the next call a new round id.
        server.api.rounds().settle(round);
        server.clock.advance(rules::kRoundMs);
    }

    // The player asks with their own id, since the server answers such an action only for the
    // session's user.
    nlohmann::json table(const std::string& action, TestPlayer& p, int limit = 50) {
        const HttpReply reply =
            p.call(action, {{"id_user", std::to_string(p.id)}, {"limit", std::to_string(limit)}});
        // This cannot be an ASSERT, which needs a function that returns void.
        EXPECT_EQ(reply.body["code"], 1) << action;
        return reply.values();
    }

    std::vector<std::int64_t> ids(const nlohmann::json& rows) {
        std::vector<std::int64_t> out;
        for (const auto& row : rows) {
            out.push_back(row["id_user"]);
        }
        return out;
    }

    // Declared before the players because they take its port while being constructed; destruction
    // runs the other way, so the server outlives them.
    TestServer server;
    TestPlayer ann{server.port()}, ben{server.port()}, cid{server.port()}, dee{server.port()};
};

TEST_F(RankingsTest, ThePointsTableRanksScoresAndLeavesZeroUnranked) {
    // One right answer each: 60 points at level 6 for ann and 10 at level 1 for ben. With two
    // players in the round, ann's bonus is that of place 1 of 2.
    playRound({{&ann, {6}}, {&ben, {1}}});
    const auto rows = table("getRankTable", cid);
    ASSERT_EQ(rows.size(), 4u);
    // Players without points are still listed, after the ranked ones, and carry ranking 0.
    EXPECT_EQ(ids(rows), (std::vector<std::int64_t>{ann.id, ben.id, cid.id, dee.id}));
    EXPECT_EQ(rows[0]["ranking"], 1);
    EXPECT_EQ(rows[0]["points"], 60 + rules::roundBonus(1, 2));
    EXPECT_EQ(rows[0]["level"], rules::levelForScore(60 + rules::roundBonus(1, 2)));
    EXPECT_EQ(rows[0]["name"], ann.username);
    EXPECT_EQ(rows[1]["ranking"], 2);
    EXPECT_EQ(rows[2]["ranking"], 0);
    EXPECT_EQ(rows[3]["ranking"], 0);
    EXPECT_EQ(table("getRankTable", cid, 1).size(), 1u);
}

TEST_F(RankingsTest, CupsMonthAndRoundTablesRankTheirOwnFigures) {
    playRound({{&ann, {6, 6, 6}}, {&ben, {1}}});     // ann 180 and a cup
    playRound({{&ben, {5, 5, 5, 5}}, {&ann, {1}}});  // ben 200 and a cup
    playRound({{&ben, {2}}, {&cid, {1}}});           // ben another cup

    // The points column counts rounds won here: ben took the second and third, ann the first. cid
    // played but won nothing, so the third row is unranked.
    const auto cups = table("getRankTableCups", dee);
    EXPECT_EQ(ids(cups).front(), ben.id);
    EXPECT_EQ(cups[0]["points"], 2);
    EXPECT_EQ(cups[1]["points"], 1);
    EXPECT_EQ(cups[2]["ranking"], 0);

    const auto round = table("getRankTableRound", dee);
    EXPECT_EQ(round[0]["id_user"], ben.id);
    EXPECT_EQ(round[0]["points"], 200) << "the best round without bonus";
    EXPECT_EQ(round[1]["points"], 180);

    // Before bonuses ben has 10 + 200 + 20 = 230 for the month and ann 180 + 10 = 190.
    const auto month = table("getRankTableMonth", dee);
    EXPECT_EQ(month[0]["id_user"], ben.id);
    server.clock.set(1'712'000'000'000);  // April: nobody scored yet
    // The jump in time outlasts dee's session, so without a new sign-in the table would be
    // refused.
    dee.signIn(dee.username, "pw4guest");
    for (const auto& row : table("getRankTableMonth", dee)) {
        EXPECT_EQ(row["ranking"], 0);
        EXPECT_EQ(row["points"], 0);
    }
}

TEST_F(RankingsTest, TheProTableGivesTheShareOfCorrectAnswersFromTenAnswers) {
    // ann answers 5 questions a round, all correct; ben answers only 5 in all.
    playRound({{&ann, {1, 1, 1, 1, 1}}, {&ben, {1, 1, 1, 1, 1}}});
    auto rows = table("getRankTablePro", cid);
    for (const auto& row : rows) {
        EXPECT_EQ(row["ranking"], 0) << "nobody has ten answers yet";
    }
    // This brings ann to exactly ten answers, the least that ranks. ben stays at five and
    // unranked, although all of his were right too.
    playRound({{&ann, {2, 2, 2, 2, 2}}});
    rows = table("getRankTablePro", cid);
    EXPECT_EQ(rows[0]["id_user"], ann.id);
    EXPECT_EQ(rows[0]["ranking"], 1);
    // The share runs from 0 to 1 and is not a percentage: 10 of 10 gives 1.0.
    EXPECT_DOUBLE_EQ(rows[0]["points"].get<double>(), 1.0);
    EXPECT_EQ(rows[1]["ranking"], 0);
}

TEST_F(RankingsTest, FriendsMakeTheLeagueAndShowInTheUsersList) {
    // Round points are 60 for cid, 30 for ben and 10 for dee, while ann has none.
    playRound({{&ben, {3}}, {&cid, {6}}, {&dee, {1}}});
    const std::string id = std::to_string(ann.id);
    EXPECT_EQ(ann.call("addFriend", {{"id_user", id}, {"id_friend", std::to_string(cid.id)}})
                  .body["code"],
              1);
    ann.call("addFriend", {{"id_user", id}, {"id_friend", std::to_string(ben.id)}});
    // Adding ben a second time must not list him twice; the league below still has three rows.
    ann.call("addFriend", {{"id_user", id}, {"id_friend", std::to_string(ben.id)}});

    auto league = table("getRankTableFriends", ann, 20);
    // The league holds the player as well as the friends. dee has points but is no friend of ann,
    // so she is left out.
    EXPECT_EQ(ids(league), (std::vector<std::int64_t>{cid.id, ben.id, ann.id}));
    EXPECT_EQ(league[0]["ranking"], 1) << "the global ranking";
    EXPECT_EQ(league[1]["ranking"], 2);
    EXPECT_EQ(league[2]["ranking"], 0);

    const auto users = ann.call("getUsersList", {{"id_user", id}}).values();
    ASSERT_EQ(users.size(), 3u) << "everybody but the player";
    for (const auto& u : users) {
        const bool isFriend = u["id_user"] == ben.id || u["id_user"] == cid.id;
        EXPECT_EQ(u["isFriend"], isFriend ? 1 : 0) << u;
    }

    ann.call("removeFriend", {{"id_user", id}, {"id_friend", std::to_string(cid.id)}});
    league = table("getRankTableFriends", ann, 20);
    EXPECT_EQ(ids(league), (std::vector<std::int64_t>{ben.id, ann.id}));
    // dee added nobody, so the one row is her own.
    EXPECT_EQ(table("getRankTableFriends", dee, 20).size(), 1u) << "a league of one";

    // Neither the player's own id nor an id without an account can become a friend.
    EXPECT_EQ(ann.call("addFriend", {{"id_user", id}, {"id_friend", id}}).body["code"],
              codes::kRefused);
    EXPECT_EQ(ann.call("addFriend", {{"id_user", id}, {"id_friend", "999999"}}).body["code"],
              codes::kRefused);
}

}  // namespace
}  // namespace devserver::test
