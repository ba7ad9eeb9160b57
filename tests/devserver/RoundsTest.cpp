// Round question sets, answers, standings, settlement and jokers, over loopback HTTP.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ApiError.h"
#include "GameRules.h"
#include "TestPlayer.h"
#include "TestServer.h"

namespace devserver::test {
namespace {

// alice and bob are signed in before each test. The helpers wrap the HTTP actions, while the tests
// reach into the server directly to settle a round, move the clock or look up the question bank.
class RoundsTest : public ::testing::Test {
  protected:
    RoundsTest() {
        alice.signInAsGuest();
        bob.signInAsGuest();
    }

    // Read afresh on each call, so after the clock moves on the helpers below address the new
    // round.
    std::int64_t roundId() const { return rules::roundIdAt(server.clock.nowMs()); }

    /// The round's questions by level and number, as the client groups them.
    std::map<std::pair<int, int>, nlohmann::json> questionsOf(TestPlayer& p) {
        const HttpReply reply =
            p.call("getRoundQuestions",
                   {{"id_round", std::to_string(roundId())}, {"id_user", std::to_string(p.id)}});
        std::map<std::pair<int, int>, nlohmann::json> byLevelAndNumber;
        std::map<int, int> perLevel;
        for (const auto& q : reply.values()) {
            const int level = q["level"];
            // The reply carries no question number, so it is counted here: the first question seen
            // at level 3 gets the key {3, 1}, the next {3, 2}. This is right only because the
            // reply runs in question order within a level, which the first test checks.
            byLevelAndNumber[{level, ++perLevel[level]}] = q;
        }
        return byLevelAndNumber;
    }

    // Only "id" and "level" are read from the question, so a test can pass a hand-made object or a
    // changed copy. Form fields are text, so 2.0 seconds is sent as "2.000000".
    HttpReply answer(TestPlayer& p, const nlohmann::json& question, double seconds, bool correct) {
        return p.call("saveAnswer", {{"answer_time", std::to_string(seconds)},
                                     {"id_user", std::to_string(p.id)},
                                     {"id_question", std::to_string(question["id"].get<int>())},
                                     {"is_correct", correct ? "1" : "0"},
                                     {"level", std::to_string(question["level"].get<int>())}});
    }

    nlohmann::json profile(TestPlayer& p) {
        return p.call("getProfileScore", {{"id_user", std::to_string(p.id)}}).values();
    }

    nlohmann::json ranking(TestPlayer& p, int limit) {
        return p
            .call("getRoundRanking", {{"id_round", std::to_string(roundId())},
                                      {"id_user", std::to_string(p.id)},
                                      {"limit", std::to_string(limit)}})
            .values();
    }

    // The server comes first because the players' initializers need its port.
    TestServer server;
    TestPlayer alice{server.port()};
    TestPlayer bob{server.port()};
};

TEST_F(RoundsTest, ARoundHasFiveDistinctQuestionsPerLevel) {
    const HttpReply reply = alice.call(
        "getRoundQuestions",
        {{"id_round", std::to_string(roundId())}, {"id_user", std::to_string(alice.id)}});
    ASSERT_EQ(reply.body["code"], 1);
    const auto& list = reply.values();
    // Six levels of five questions make 30.
    ASSERT_EQ(list.size(), 30u);
    std::map<int, int> perLevel;
    std::set<int> ids;
    int lastLevel = 0;
    for (const auto& q : list) {
        const int level = q["level"];
        // Levels may only stay equal or rise from one entry to the next, which proves that each
        // level forms one block.
        EXPECT_GE(level, lastLevel) << "grouped by level";
        lastLevel = level;
        ++perLevel[level];
        // A set drops duplicates, so 30 ids at the end mean that no question was repeated.
        ids.insert(q["id"].get<int>());
        // The reply is compared with the bank's own record, including its position for the right
        // answer.
        const Question* known = server.bank.find(q["id"]);
        ASSERT_NE(known, nullptr);
        EXPECT_EQ(q["question"], known->text);
        EXPECT_EQ(q["answer2"], known->answers[2]);
        EXPECT_EQ(q["correct_answer"], known->correct);
        EXPECT_EQ(level, known->level);
    }
    EXPECT_EQ(ids.size(), 30u);
    for (int level = 1; level <= 6; ++level) {
        EXPECT_EQ(perLevel[level], 5) << level;
    }
    // Within a level the reply runs in question order, so entry n - 1 is question n's.
    const auto set = server.api.rounds().questions(roundId());
    ASSERT_EQ(set.size(), list.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
        // Each block of five restarts the numbering: index 7 is 7 % 5 + 1 = 3, the third question
        // of level 2.
        EXPECT_EQ(set[i].number, static_cast<int>(i % 5) + 1) << i;
        EXPECT_EQ(list[i]["id"], set[i].questionId) << i;
    }
    EXPECT_EQ(bob.call("getRoundQuestions", {{"id_round", std::to_string(roundId())},
                                             {"id_user", std::to_string(bob.id)}})
                  .values(),
              list)
        << "every player gets the same set";
    // The next round's questions are not given out ahead of time.
    const HttpReply future = alice.call(
        "getRoundQuestions",
        {{"id_round", std::to_string(roundId() + 1)}, {"id_user", std::to_string(alice.id)}});
    EXPECT_EQ(future.body["code"], codes::kRefused);
}

TEST_F(RoundsTest, AnAnswerScoresByTheFormulaAndOnlyTheFirstPerQuestionCounts) {
    auto questions = questionsOf(alice);
    // Level 3 is worth 30 at full points, and an answer after 2.0 s still earns 28 of them.
    const HttpReply first = answer(alice, questions[{3, 1}], 2.0, true);
    EXPECT_EQ(first.body["code"], 1);
    EXPECT_TRUE(first.success());
    EXPECT_EQ(first.values()["points"], 28);
    EXPECT_EQ(first.values()["saved"], 1);

    // At 0.1 s this answer would earn the full 30, yet the reply repeats the stored 28. A client
    // that sends an answer twice therefore gets a success code and the points that count.
    const HttpReply again = answer(alice, questions[{3, 1}], 0.1, true);
    EXPECT_GT(again.body["code"], 0) << "a repeat is ignored, not refused";
    EXPECT_EQ(again.values()["saved"], 0);
    EXPECT_EQ(again.values()["points"], 28);
    // Question 1 at another level is still question 1: it was answered.
    EXPECT_EQ(answer(alice, questions[{6, 1}], 0.1, true).values()["saved"], 0);

    // A right answer that took 6 s still earns one point, while a wrong one earns none however
    // fast it was. At 0.3 s the full 60 of level 6 is still given.
    EXPECT_EQ(answer(alice, questions[{1, 2}], 6.0, true).values()["points"], 1);
    EXPECT_EQ(answer(alice, questions[{6, 3}], 0.3, false).values()["points"], 0);
    EXPECT_EQ(answer(alice, questions[{6, 4}], 0.3, true).values()["points"], 60);

    const auto rows = ranking(alice, 10);
    // bob is signed in but has not answered, so he has no row in the round.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["id"], alice.id);
    EXPECT_EQ(rows[0]["score"], 28 + 1 + 0 + 60);
    // The two ignored repeats are not counted: four answers were saved, and the wrong one among
    // them makes three correct.
    EXPECT_EQ(rows[0]["answers"], 4);
    EXPECT_EQ(rows[0]["correct_answers"], 3);
}

TEST_F(RoundsTest, AnAnswerOutsideTheRunningRoundIsRefused) {
    auto questions = questionsOf(alice);
    // A copy, so the question map stays intact for the checks further down. The id is in the
    // round, but the level sent with it is not the question's own.
    nlohmann::json wrongLevel = questions[{2, 1}];
    wrongLevel["level"] = 3;
    EXPECT_EQ(answer(alice, wrongLevel, 1.0, true).body["code"], codes::kRefused);

    // The ids in play are collected so that a real level 2 question outside this round can be
    // picked from the bank.
    std::set<int> inRound;
    for (const auto& [key, q] : questions) {
        inRound.insert(q["id"].get<int>());
    }
    for (int id : server.bank.idsOfLevel(2)) {
        if (!inRound.count(id)) {
            EXPECT_EQ(answer(alice, {{"id", id}, {"level", 2}}, 1.0, true).body["code"],
                      codes::kRefused);
            // One such question is enough.
            break;
        }
    }

    // The clock has not moved, so the refusal below comes from the settlement and not from the
    // time.
    server.api.rounds().settle(roundId());
    EXPECT_EQ(answer(alice, questions[{1, 1}], 1.0, true).body["code"], codes::kRefused)
        << "the round is over once settled";
    server.clock.advance(rules::kRoundMs);
    std::set<int> inNewRound;
    // The clock now stands in the next round, so this fetches the new set while `questions` keeps
    // the old one.
    for (const auto& [key, q] : questionsOf(alice)) {
        inNewRound.insert(q["id"].get<int>());
    }
    // Two rounds may share questions, and a shared one would be accepted, so the search looks for
    // an old question that the new round lacks.
    const auto old =
        std::find_if(questions.begin(), questions.end(),
                     [&](const std::pair<const std::pair<int, int>, nlohmann::json>& entry) {
                         return !inNewRound.count(entry.second["id"].get<int>());
                     });
    // Must stop the test here if nothing was found, since the iterator is dereferenced next.
    ASSERT_NE(old, questions.end());
    EXPECT_EQ(answer(alice, old->second, 1.0, true).body["code"], codes::kRefused)
        << "the last round's question is not in the new one";
}

TEST_F(RoundsTest, StandingsAndRoundPointsFollowTheAnswers) {
    TestPlayer carol(server.port());
    carol.signInAsGuest();
    // bob and carol can answer from alice's map because every player gets the same set.
    auto questions = questionsOf(alice);
    answer(alice, questions[{2, 1}], 0.2, true);  // 20
    answer(bob, questions[{5, 1}], 0.2, true);    // 50
    answer(carol, questions[{1, 1}], 0.2, true);  // 10

    // Three players have answered, so a limit of 2 has a row to cut: carol's 10 points.
    const auto top = ranking(alice, 2);
    ASSERT_EQ(top.size(), 2u) << "the limit holds";
    EXPECT_EQ(top[0]["id"], bob.id);
    EXPECT_EQ(top[1]["id"], alice.id);
    for (const char* key : {"name", "score", "bonus", "joker", "answers", "correct_answers"}) {
        EXPECT_TRUE(top[0].contains(key)) << key;
    }
    EXPECT_EQ(top[0]["name"], bob.username);

    const auto points = alice
                            .call("getRoundPoints", {{"id_user", std::to_string(alice.id)},
                                                     {"id_round", std::to_string(roundId())}})
                            .values();
    EXPECT_EQ(points["my_score"], 20);
    EXPECT_EQ(points["leader_score"], 50);
    // The zone is given as a score and not as a place. Half of three is rounded up to two, and the
    // second of 50, 20 and 10 is 20.
    EXPECT_EQ(points["promotion_zone"], 20) << "the top half of three players is two";

    // A player who has not answered gets a score of 0 and still sees the leader's, not an error.
    TestPlayer dan(server.port());
    dan.signInAsGuest();
    const auto none = dan.call("getRoundPoints", {{"id_user", std::to_string(dan.id)},
                                                  {"id_round", std::to_string(roundId())}})
                          .values();
    EXPECT_EQ(none["my_score"], 0);
    EXPECT_EQ(none["leader_score"], 50);
}

TEST_F(RoundsTest, SettlingAddsScoresBonusesGamesAnswersAndTrophiesOnce) {
    auto questions = questionsOf(alice);
    answer(alice, questions[{6, 1}], 0.2, true);  // 60
    answer(alice, questions[{6, 2}], 0.2, true);  // 60
    answer(bob, questions[{4, 1}], 0.2, true);    // 40
    answer(bob, questions[{4, 2}], 0.2, false);   // 0

    EXPECT_TRUE(server.api.rounds().settle(roundId()));
    // The second call reports that nothing was done. The exact totals below would be too high if
    // it had added the round again.
    EXPECT_FALSE(server.api.rounds().settle(roundId()));

    const auto a = profile(alice);
    // Two players answered, so this is the bonus for place 1 of 2.
    const int winnerBonus = rules::roundBonus(1, 2);
    EXPECT_EQ(a["score"], 120 + winnerBonus);
    EXPECT_EQ(a["games_played"], 1);
    EXPECT_EQ(a["games_won"], 1);
    EXPECT_EQ(a["correct_answers"], 2);
    EXPECT_EQ(a["total_answers"], 2);
    // A guest starts with three jokers, so the win makes four.
    EXPECT_EQ(a["jokers"], 4) << "a round win earns a joker";
    EXPECT_EQ(a["ranking"], 1);
    EXPECT_EQ(a["bestRanking"], 1);
    // Months count from 0, so index 2 is March, the month of the test clock.
    EXPECT_EQ(a["scoreHistory"][2], 120 + winnerBonus) << "March";
    EXPECT_EQ(a["currentMonthScore"], 120 + winnerBonus);
    // First place in the round is worth 10 trophies, and second place, checked for bob below, 5.
    EXPECT_EQ(a["trophiesGame"][2], 10);
    EXPECT_EQ(a["trophiesGameTotal"], 10);

    const auto b = profile(bob);
    EXPECT_EQ(b["score"], 40 + rules::roundBonus(2, 2));
    EXPECT_EQ(b["games_played"], 1);
    EXPECT_EQ(b["games_won"], 0);
    // bob's wrong answer adds to his total answers but not to his correct ones, and it brings no
    // points to his 40.
    EXPECT_EQ(b["total_answers"], 2);
    EXPECT_EQ(b["correct_answers"], 1);
    EXPECT_EQ(b["ranking"], 2);
    EXPECT_EQ(b["trophiesGame"][2], 5);

    const auto rows = ranking(bob, 20);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["id"], alice.id);
    // Until a round is settled its ranking shows answer points alone; from then on the bonus is
    // part of the score.
    EXPECT_EQ(rows[0]["score"], 120 + winnerBonus) << "the final ranking includes the bonus";
    EXPECT_EQ(rows[0]["bonus"], winnerBonus);
}

TEST_F(RoundsTest, MonthTrophiesGoToAFinishedMonthsBest) {
    auto questions = questionsOf(alice);
    // alice gets 10 points and bob 60, which makes bob the best of March and alice the second.
    answer(alice, questions[{1, 1}], 0.2, true);
    answer(bob, questions[{6, 1}], 0.2, true);
    server.api.rounds().settle(roundId());
    EXPECT_EQ(profile(bob)["trophiesMonthTotal"], 0) << "March is not over";

    server.clock.set(1'712'000'000'000);  // 1 April 2024, when the sessions have ended
    // Both need new sessions before their profiles can be read.
    bob.signIn(bob.username, "pw4guest");
    alice.signIn(alice.username, "pw4guest");
    const auto b = profile(bob);
    // The trophies go to index 2, the month that was won, and not to the month in which they are
    // read.
    EXPECT_EQ(b["trophiesMonth"][2], 10);
    EXPECT_EQ(b["trophiesMonthTotal"], 10);
    // April starts from zero, while the best month keeps March's score with its bonus.
    EXPECT_EQ(b["currentMonthScore"], 0);
    EXPECT_EQ(b["bestMonthScore"], 60 + rules::roundBonus(1, 2));
    EXPECT_EQ(profile(alice)["trophiesMonth"][2], 5);
}

TEST_F(RoundsTest, JokersNeverGoBelowZeroAndShowInTheRound) {
    auto questions = questionsOf(alice);
    const httplib::Params own = {{"id_user", std::to_string(alice.id)}};
    std::vector<int> left;
    for (int i = 0; i < 4; ++i) {
        left.push_back(alice.call("usedJoker", own).values()["jokers"]);
    }
    // Starting from three, the first three calls take one joker each. The fourth finds none and
    // returns 0, not an error or -1.
    EXPECT_EQ(left, (std::vector<int>{2, 1, 0, 0}));
    answer(alice, questions[{1, 1}], 1.0, true);
    // Only the three jokers really spent are counted, not the four calls. They were used before
    // alice's first answer and still show in her row.
    EXPECT_EQ(ranking(alice, 10)[0]["joker"], 3);
}

TEST_F(RoundsTest, TrainingGivesTheAmountAskedOfTheLevel) {
    // Six is more than the five questions a level has in a round, so the round's own set could not
    // fill this request.
    const HttpReply reply =
        alice.call("getTrainingQuestion",
                   {{"id_user", std::to_string(alice.id)}, {"level", "4"}, {"amount", "6"}});
    ASSERT_EQ(reply.body["code"], 1);
    EXPECT_EQ(reply.values()["level"], 4);
    const auto list = reply.values()["questions"];
    ASSERT_EQ(list.size(), 6u);
    std::set<int> ids;
    for (const auto& q : list) {
        EXPECT_EQ(q["level"], 4);
        for (const char* key : {"question", "answer0", "answer1", "answer2", "answer3"}) {
            EXPECT_FALSE(q[key].get<std::string>().empty()) << key;
        }
        ids.insert(q["id"].get<int>());
    }
    // The six questions must differ from one another.
    EXPECT_EQ(ids.size(), 6u);
}

}  // namespace
}  // namespace devserver::test
