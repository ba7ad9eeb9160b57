// The online round controller on the manual clock: the join, the round's steps on the
// server's timeline, the rankings, the final list and the ways out.

#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "model/vo/QuestionVO.h"
#include "model/vo/RankedUserModel.h"
#include "support/FakeSocialSdk.h"
#include "touchlist/ZulmoList.h"
#include "view/game/IDifficulty.h"
#include "view/game/online/QuizDificulty.h"
#include "view/game/online/QuizQuestionScores.h"
#include "view/game/online/QuizRoundWaiting.h"
#include "view/sections/quiz/QuizCountDown.h"
#include "view/sections/quiz/QuizQuestion.h"
#include "view/sections/quiz/QuizRoundScores.h"

namespace game_test {
namespace {

// Drives the game by calling its handlers directly, with the time left and the answer time chosen
// by the test, and reads the result from the fakes. The real-screen tests let the widgets run
// instead. The clock is manual, so a check one millisecond early and another on the mark pin a
// timer exactly.
class GameTest : public GameFixture {
  protected:
    void useMoreServices() override { rt::SocialSdk::setMain(&social); }

    /// The player presses `level` on the open chooser with `extra` seconds left, as the
    /// chooser would hand it over: its own timer is stopped first.
    void choose(int level, int extra) {
        if (game->quizDificulty) {
            game->quizDificulty->destroy();
        }
        // The extra seconds are passed as given, so a caller has to match them to the clock: the
        // chooser lasts 6 s, a press after 1 s leaves 5, and one after 2.5 s counts as 4, the 3.5
        // s left rounded up.
        game->questionDificultySet(level, extra);
    }
    /// Answers the open question with `index` after `seconds` of its bar.
    void answer(int index, double seconds) {
        ASSERT_TRUE(game->quizQuestion);
        ASSERT_TRUE(game->quizQuestion->question());
        // Copied before destroy(), because the screen that gave the question is gone by the time
        // the game gets the answer.
        QuestionVO q = *game->quizQuestion->question();
        game->quizQuestion->destroy();
        q.answerGiven = index;
        q.answerTime = seconds;
        game->answerGiven(q);
    }
    /// Plays question n from its chooser (opened now) to the next chooser: a press after 1 s
    /// (extra 5), an answer, the ranking reply.
    void playQuestion() {
        // The steps add up to the 20 s of one question: press at 1 s, ranking 10 s after the press
        // at 11 s, next chooser at 20 s.
        step(1000);
        choose(2, 5);
        answer(0, 1.0);
        reply("saveAnswer", {{"saved", 1}});
        step(10'000);
        reply("getRoundRanking", rankingRows({77, 5}));
        step(9000);
    }
    /// How many times the room was signed off.
    long signOffs() const {
        const auto calls = rtmpCalls();
        // Leaving shows as the call updateStatus with 0. The call list starts at the test's first
        // enter() and is not cut on a later one, so a test that plays twice compares with a count
        // taken before.
        return std::count(calls.begin(), calls.end(), "updateStatus 0");
    }
    bool signedOff() const { return signOffs() > 0; }
    bool onHome() { return CORE::getCurrentSectionPath() == "home"; }

    rt::FakeSocialSdk social;
};

// One row of the join table. The server gives the time to the next round, and question n opens
// when 140 - 20n seconds are left: at 119 s question 1 (120 s) is past, so question 2 is joined at
// 100 s, 19 s later. With 40 s or less there is no question left to join, and the player waits for
// the next round.
struct JoinCase {
    int seconds;
    std::optional<int> question;
    int countDown;
};

void PrintTo(const JoinCase& c, std::ostream* out) {
    *out << "joined " << c.seconds << " s in";
}

class JoinTest : public GameTest, public testing::WithParamInterface<JoinCase> {};

TEST_P(JoinTest, TheSecondsToTheNextRoundChooseTheQuestionAndTheWait) {
    const JoinCase c = GetParam();
    enter();
    EXPECT_EQ(rtmpCalls(), (std::vector<std::string>{"updateStatus 1", "getTimeToNextRound 1"}));
    // The 400 ms on top are dropped: 119,400 ms gives a count of 19 s, and the local start comes
    // after 19,000 ms.
    timeReply(c.seconds * 1000 + 400);
    ASSERT_TRUE(game->quizCount);
    EXPECT_EQ(room().round, kRound);
    EXPECT_EQ(game->quizCount->remaining(), c.countDown);
    if (!c.question) {
        EXPECT_EQ(game->quizCount->infoField().text(), "NEXT ROUND\nSTARTS IN...");
        step(c.seconds * 1000 + 5000);
        EXPECT_TRUE(sentWith("getRoundQuestions").empty()) << "only the push starts the round";
        push("roundStart", {kRound + 1});
        EXPECT_EQ(room().question, 1);
        EXPECT_EQ(room().round, kRound + 1);
        ASSERT_EQ(sentWith("getRoundQuestions").size(), 1u);
        return;
    }
    EXPECT_EQ(room().question, *c.question);
    EXPECT_EQ(game->quizCount->infoField().text(),
              "JOINING ROUND\nQUESTION " + std::to_string(*c.question) + "...");
    step(c.countDown * 1000 - 1);
    EXPECT_TRUE(sentWith("getRoundQuestions").empty());
    step(1);
    ASSERT_EQ(sentWith("getRoundQuestions").size(), 1u);
    EXPECT_EQ(sentWith("getRoundQuestions")[0].field("id_round"), std::to_string(kRound));
    EXPECT_EQ(sentWith("getRoundQuestions")[0].field("id_user"), "77");
    EXPECT_FALSE(game->quizCount) << "the local start ends the count-down";
    reply("getRoundQuestions", roundQuestions());
    ASSERT_TRUE(game->quizDificulty);
    EXPECT_EQ(room().question, *c.question);
    EXPECT_EQ(sentWith("getRoundPoints").size(), *c.question > 1 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Seconds, JoinTest,
                         testing::Values(JoinCase{120, 1, 0}, JoinCase{119, 2, 19},
                                         JoinCase{100, 2, 0}, JoinCase{60, 4, 0},
                                         JoinCase{41, 5, 1}, JoinCase{40, std::nullopt, 40},
                                         JoinCase{0, std::nullopt, 0}),
                         [](const auto& info) { return std::to_string(info.param.seconds); });

// Both waits count from enter(): the retry at 7 s, the give-up at 7 + 4 = 11 s. Giving up signs
// the room off at once; the home screen is checked 600 ms later, after the change of screen.
TEST_F(GameTest, NoTimeReplyAsksAgainAfterSevenSecondsAndGivesUpAfterEleven) {
    enter();
    EXPECT_EQ(loading->infoField().text(), "Getting current round info...");
    step(6999);
    EXPECT_EQ(rtmpCalls().size(), 2u);
    step(1);
    EXPECT_EQ(rtmpCalls(), (std::vector<std::string>{"updateStatus 1", "getTimeToNextRound 1",
                                                     "getTimeToNextRound 1"}));
    EXPECT_TRUE(loading->visible());
    step(3999);
    EXPECT_FALSE(signedOff());
    step(1);
    EXPECT_TRUE(signedOff());
    EXPECT_EQ(room().id, -1);
    step(600);
    EXPECT_TRUE(onHome());
    EXPECT_FALSE(sentWith("getProfileScore").empty());
}

TEST_F(GameTest, LeavingWhileJoiningLeavesTheOverlaysCallbacksNothingToDo) {
    enter();
    step(600);
    ZulmoEvent exit(ZulmoEvent::EXIT_GAME);
    CentralEventSystem::singleton().dispatchEvent(exit);
    step(600);
    ASSERT_TRUE(onHome());
    // Taken after the exit, so its sign-off is already counted and the later comparison catches an
    // extra call of either kind.
    const std::size_t calls = rtmpCalls().size();
    step(12'000);  // past the retry's and the give-up's ticks
    EXPECT_EQ(rtmpCalls().size(), calls) << "no second time request and no second sign-off";
}

// The first reply wins: 119 s sets question 2 to start in 19 s, and 118 s, which would set 18 s,
// is ignored. The 10 s step passes the give-up due 4 s after the retry, and by 19 s a second start
// would have shown as a second request.
TEST_F(GameTest, AReplyToTheRetryCancelsTheGiveUpAndASecondReplyChangesNothing) {
    enter();
    step(7000);
    timeReply(119'000);
    QuizCountDown* first = game->quizCount.get();
    EXPECT_FALSE(loading->visible());
    timeReply(118'000);  // the retry's reply after the late first one
    EXPECT_EQ(game->quizCount.get(), first);
    step(10'000);
    EXPECT_FALSE(signedOff());
    step(9000);  // 19 s after the first reply: one local start only
    EXPECT_EQ(sentWith("getRoundQuestions").size(), 1u);
    step(20'000);
    EXPECT_EQ(sentWith("getRoundQuestions").size(), 1u);
}

// 110.5 s means question 2 in 10 s. The push sets the room's question to 1 for now, and the local
// start puts the joined number back, which is why level 4 then gives id 4 * 100 + 2 = 402.
TEST_F(GameTest, TheServersQuestionPushDuringTheCountDownDoesNotMoveTheJoinedQuestion) {
    enter();
    timeReply(110'500);  // question 2 in 10 s; the server's push of question 1 comes first
    push("roundQuestion", {kRound, 1});
    EXPECT_EQ(room().question, 1);
    step(10'000);
    reply("getRoundQuestions", roundQuestions());
    EXPECT_EQ(room().question, 2);
    choose(4, 6);
    EXPECT_EQ(game->quizQuestion->question()->id, 402);
}

// The game sorts the reply into one list for each level from 1 to 6, and the rows for 7 and 0 must
// end up in none. getQuestion takes the level as argument and the room's question number as a
// 1-based place in that list, so question 5 of level 3 is id 305 and question 6 finds nothing.
TEST_F(GameTest, TheQuestionsReplyFillsSixLevelListsInReplyOrderAndDropsOtherLevels) {
    enter();
    timeReply(30'000);
    push("roundStart", {kRound});
    nlohmann::json list = roundQuestions();
    list.push_back({{"id", 999}, {"level", 7}, {"correct", 0}});
    list.push_back({{"id", 998}, {"level", 0}, {"correct", 0}});
    reply("getRoundQuestions", list);
    for (int level = 1; level <= Game::LEVELS; ++level) {
        ASSERT_EQ(game->questions(level).size(), 5u);
        EXPECT_EQ(game->questions(level)[3].id, level * 100 + 4);
    }
    EXPECT_EQ(game->getQuestion(6)->id, 601);
    room().question = 5;
    EXPECT_EQ(game->getQuestion(3)->id, 305);
    room().question = 6;
    EXPECT_FALSE(game->getQuestion(3));
}

// Times from the first chooser: press at 2.5 s, ranking at 12.5 s, next chooser at 20 s. The
// ranking step hangs on the press and the next chooser does not, which leaves 7.5 s for the
// ranking here.
TEST_F(GameTest, APressAfterTwoAndAHalfSecondsPutsTheRankingTenSecondsLater) {
    enter();
    startRound(*game);
    EXPECT_TRUE(sentWith("getRoundPoints").empty()) << "no round points on question 1";
    step(2500);
    choose(4, 4);
    ASSERT_TRUE(game->quizQuestion);
    EXPECT_EQ(game->quizQuestion->question()->id, 401);
    EXPECT_EQ(game->extraTime(), 4);
    answer(1, 2.25);
    const auto saved = sentWith("saveAnswer");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].field("answer_time"), "2.25");
    EXPECT_EQ(saved[0].field("id_user"), "77");
    EXPECT_EQ(saved[0].field("id_question"), "401");
    EXPECT_EQ(saved[0].field("is_correct"), "0");
    EXPECT_EQ(saved[0].field("level"), "4");
    // The flag follows the server's reply, not the sending of the answer.
    EXPECT_FALSE(user().invalidated);
    reply("saveAnswer", {{"saved", 1}});
    EXPECT_TRUE(user().invalidated);

    step(9999);
    EXPECT_TRUE(sentWith("getRoundRanking").empty());
    step(1);
    const auto ranking = sentWith("getRoundRanking");
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking[0].field("limit"), "10");
    EXPECT_EQ(ranking[0].field("id_round"), std::to_string(kRound));
    EXPECT_FALSE(game->quizQuestion);
    reply("getRoundRanking", rankingRows({5, 77}));
    ASSERT_TRUE(game->quizTempScores);

    // The next chooser opens 20 s after the first, with the round points asked for.
    step(7499);
    EXPECT_EQ(room().question, 1);
    step(1);
    EXPECT_EQ(room().question, 2);
    ASSERT_EQ(sentWith("getRoundPoints").size(), 1u);
    EXPECT_EQ(sentWith("getRoundPoints")[0].field("id_round"), std::to_string(kRound));
}

TEST_F(GameTest, OnTheRealScreensAPressAtTwoAndAHalfSecondsGivesTheRankingBarFiveAndAHalf) {
    enter();
    step(600);
    startRound(*game);
    step(2500);
    ASSERT_TRUE(tap("btLevel4Up"));
    EXPECT_EQ(game->extraTime(), 4);
    ASSERT_TRUE(game->quizQuestion);
    EXPECT_EQ(game->quizQuestion->question()->level, 4);
    step(10'000);
    reply("getRoundRanking", rankingRows({5, 77}));
    ASSERT_TRUE(game->quizTempScores);
    int timedOut = 0;
    game->quizTempScores->timeOutSignal().add([&](int id) { timedOut = id; });
    step(1000 + 5499);
    EXPECT_EQ(timedOut, 0);
    step(1);
    EXPECT_EQ(timedOut, QuizQuestionScores::TIMEOUT_ID);
}

// Nobody touches the screen. The chooser runs out after 6 s and hands over level 3 with no extra,
// and the unanswered question is still saved, as wrong. The ranking requests get no reply, and the
// steps go on without one.
TEST_F(GameTest, OnTheRealScreensNoPressAndNoAnswerStillSaveAnAnswerAndTheFinalTimerComes14SLater) {
    enter();
    step(600);
    startRound(*game);
    for (int n = 1; n < Game::QUESTIONS; ++n) {
        step(20'000);
        reply("saveAnswer", {{"saved", 1}});
    }
    const auto saved = sentWith("saveAnswer");
    ASSERT_EQ(saved.size(), 4u) << "one saved answer a question, answered or not";
    EXPECT_EQ(saved[0].field("level"), "3");
    EXPECT_EQ(saved[0].field("id_question"), "301");
    EXPECT_EQ(saved[3].field("id_question"), "304");
    EXPECT_EQ(saved[0].field("is_correct"), "0");
    EXPECT_EQ(room().question, 5);
    step(6000);  // no press: level 3 with nothing left
    EXPECT_EQ(game->extraTime(), 0);
    ASSERT_TRUE(game->quizQuestion);
    EXPECT_EQ(game->quizQuestion->question()->id, 305);
    step(10'000);
    ASSERT_TRUE(game->quizTempWait);
    int timedOut = 0;
    game->quizTempWait->timeOutSignal().add([&](int id) { timedOut = id; });
    step(1000 + 2500);
    EXPECT_EQ(timedOut, QuizRoundWaiting::TIMEOUT_ID) << "the waiting bar: 1 s, then 2.5 s";
    // The waiting bar and the final timer both start with the waiting screen: 3.5 s are used by
    // now, so 10.5 s of the 14 remain, and the last millisecond is stepped alone.
    step(14'000 - 3500 - 1);
    EXPECT_TRUE(noticeTexts().empty());
    step(1);
    EXPECT_EQ(noticeTexts(),
              (std::vector<std::string>{"There are some issues with server connection!"}));
}

// Choosers count from the late reply: the first at 25 s, the fifth at 25 + 4 * 20 = 105 s, so at
// 120 s question 5 is still on when the next round is pushed.
TEST_F(GameTest, ARoundStartDropsTheStepsOfAPreviousRoundThatALateReplyShifted) {
    enter();
    timeReply(30'000);
    push("roundStart", {kRound});
    step(25'000);  // the questions come 25 s late: the fifth step falls after the next push
    reply("getRoundQuestions", roundQuestions());
    step(95'000);
    ASSERT_EQ(room().question, 5);
    push("roundStart", {kRound + 1});
    // Counted after the push, so a step left from the old round would show as one more request.
    const std::size_t points = sentWith("getRoundPoints").size();
    step(6000);
    EXPECT_EQ(room().question, 1);
    EXPECT_EQ(sentWith("getRoundPoints").size(), points);
}

// The delays sit around the server's first push at 10 s. With 9 s the second chooser opens at 29
// s, just before the push of question 2 at 30 s; with 12 s and 19 s that push comes while question
// 1 is still being played, until 32 s and 39 s.
class LateQuestionsTest : public GameTest, public testing::WithParamInterface<int> {};

// The server pushes question k 10 s into it; the game's steps count from the late reply. Each
// chooser holds its number until the next opens, and every question is played once.
TEST_P(LateQuestionsTest, EveryQuestionIsPlayedOnceWhateverTheServersQuestionPush) {
    const int lateSeconds = GetParam();
    enter();
    timeReply(30'000);
    push("roundStart", {kRound});
    std::vector<std::string> choosers;
    IDifficulty* open = nullptr;
    int openedAt = 0;
    for (int second = 1; second < Game::ROUND_SECONDS; ++second) {
        step(1000);
        // Second 30 gives 30 / 20 + 1 = question 2, and 30 % 20 = 10 is the middle of it. Numbers
        // past the last question are not pushed.
        const int pushed = second / Game::QUESTION_SECONDS + 1;
        if (second % Game::QUESTION_SECONDS == Game::QUESTION_SECONDS / 2 &&
            pushed <= Game::QUESTIONS) {
            push("roundQuestion", {kRound, pushed});
        }
        if (second == lateSeconds) {
            reply("getRoundQuestions", roundQuestions());
        }
        if (game->quizDificulty && game->quizDificulty.get() != open) {
            open = game->quizDificulty.get();
            openedAt = second;
            auto* chooser = dynamic_cast<QuizDificulty*>(open);
            ASSERT_TRUE(chooser);
            choosers.push_back(chooser->questionField().text());
        }
        // The number must hold for the 20 s of a chooser's question. The bound matters after the
        // fifth, when no chooser follows and the check stops.
        if (open && second - openedAt < Game::QUESTION_SECONDS) {
            ASSERT_EQ(room().question, static_cast<int>(choosers.size())) << second << " s in";
        }
    }
    EXPECT_EQ(choosers, (std::vector<std::string>{"QUESTION 1/5", "QUESTION 2/5", "QUESTION 3/5",
                                                  "QUESTION 4/5", "QUESTION 5/5"}));
    std::vector<std::string> saved;
    // No level is pressed, so level 3 is played throughout, and the ids 301 to 305 show that no
    // question was skipped or played twice.
    for (const auto& request : sentWith("saveAnswer")) {
        saved.push_back(request.field("id_question"));
    }
    EXPECT_EQ(saved, (std::vector<std::string>{"301", "302", "303", "304", "305"}));
}

INSTANTIATE_TEST_SUITE_P(SecondsLate, LateQuestionsTest, testing::Values(9, 12, 19),
                         [](const auto& info) { return std::to_string(info.param); });

// The request goes out at 11 s and is answered at 20 s, when the next chooser is already open. The
// late list must neither appear nor replace that chooser.
TEST_F(GameTest, ARankingReplyAfterTheNextChooserOpenedIsNotShown) {
    enter();
    startRound(*game);
    step(1000);
    choose(2, 5);
    step(10'000);
    ASSERT_EQ(pendingActions().back(), "getRoundRanking");
    step(9000);  // T + 20: the next chooser
    IDifficulty* chooser = game->quizDificulty.get();
    reply("getRoundRanking", rankingRows({77}));
    EXPECT_FALSE(game->quizTempScores);
    EXPECT_EQ(game->quizDificulty.get(), chooser);
}

// A press with time left makes the final timer longer by that extra, so both cases give up at
// nearly the same moment after the fifth chooser opened: 2.5 + 10 + 18 = 30.5 s and 6 + 10 + 14 =
// 30 s.
TEST_F(GameTest, TheFifthQuestionWaitsForTheResultsWithAFinalTimerOfFourteenPlusExtra) {
    struct Case {
        double pressAt;
        int level;
        int extra;
        rt::Millis finalTimer;
    };
    // A press at 2.5 s leaves 4 s; no press hands over level 3 with nothing left at 6 s.
    for (const Case& c : {Case{2.5, 5, 4, 18'000}, Case{6, 3, 0, 14'000}}) {
        SCOPED_TRACE(c.extra);
        const long offBefore = signOffs();
        const std::size_t rankingsBefore = sentWith("getRoundRanking").size();
        enter();
        startRound(*game);
        for (int n = 1; n < Game::QUESTIONS; ++n) {
            playQuestion();
        }
        ASSERT_EQ(room().question, 5);
        step(static_cast<rt::Millis>(c.pressAt * 1000));
        choose(c.level, c.extra);
        step(10'000);
        ASSERT_TRUE(game->quizTempWait);
        EXPECT_EQ(sentWith("getRoundRanking").size(), rankingsBefore + 4)
            << "no ranking after question 5";
        const std::size_t noticesBefore = notification->notices.size();
        step(c.finalTimer - 1);
        EXPECT_EQ(notification->notices.size(), noticesBefore);
        step(1);
        ASSERT_EQ(notification->notices.size(), noticesBefore + 1);
        EXPECT_EQ(notification->notices.back().message,
                  "There are some issues with server connection!");
        EXPECT_EQ(notification->notices.back().status, 0);
        EXPECT_EQ(notification->notices.back().seconds, 3);
        // The warning asks for 3 s on screen, but the player is signed off 2 s after it appears,
        // and leaving adds a notice of its own.
        step(1999);
        EXPECT_EQ(signOffs(), offBefore);
        step(1);
        EXPECT_EQ(signOffs(), offBefore + 1);
        EXPECT_EQ(notification->notices.back().message, "You went out of the round!");
        step(600);
        EXPECT_TRUE(onHome());
    }
}

TEST_F(GameTest, TheResultsPushEndsTheWaitAndTheFinalListStaysUntilTheNextRound) {
    enter();
    startRound(*game);
    for (int n = 1; n < Game::QUESTIONS; ++n) {
        playQuestion();
    }
    step(1000);
    choose(6, 5);
    step(10'000);
    ASSERT_TRUE(game->quizTempWait);
    // The push takes the waiting screen down and asks for the final ranking, with a limit of 20 in
    // place of the 10 used between questions.
    push("roundResults", {kRound});
    EXPECT_FALSE(game->quizTempWait);
    const auto final = sentWith("getRoundRanking").back();
    EXPECT_EQ(final.field("limit"), "20");
    reply("getRoundRanking", rankingRows({5, 77, 6}));
    ASSERT_TRUE(game->quizScores());
    EXPECT_TRUE(game->roundResultsArrived());
    // The game holds the list until it is left: what stays is the list on the stage.
    const ZulmoList& list = game->quizScores()->list();
    ASSERT_TRUE(list.stage());
    step(60'000);
    EXPECT_TRUE(notification->notices.empty()) << "the final timer was stopped";
    EXPECT_TRUE(list.stage()) << "the final list stays";

    // The new round clears the results flag and sets question 1 at once; the old list is taken
    // down later, when the questions arrive and the first chooser opens.
    push("roundStart", {kRound + 1});
    EXPECT_FALSE(game->roundResultsArrived());
    EXPECT_EQ(room().question, 1);
    EXPECT_EQ(sentWith("getRoundQuestions").back().field("id_round"), std::to_string(kRound + 1));
    EXPECT_TRUE(list.stage()) << "until the first chooser";
    reply("getRoundQuestions", roundQuestions());
    EXPECT_TRUE(game->quizDificulty);
    EXPECT_FALSE(list.stage());
}

// The results come 5 s after the press, ahead of the ranking step due at 10 s. That step must find
// the final list in place and start no wait, or its timer would bring the warning and sign the
// player off.
TEST_F(GameTest, AFinalListBeforeTheFifthRankingStepLeavesNoWaitingScreenOrTimer) {
    enter();
    startRound(*game);
    for (int n = 1; n < Game::QUESTIONS; ++n) {
        playQuestion();
    }
    step(1000);
    choose(6, 5);
    step(5000);
    push("roundResults", {kRound});
    reply("getRoundRanking", rankingRows({77}));
    step(5000);  // c + 10
    EXPECT_FALSE(game->quizTempWait);
    EXPECT_TRUE(game->quizScores());
    step(60'000);
    EXPECT_TRUE(notification->notices.empty());
    EXPECT_FALSE(signedOff());
}

// The exit comes just as the final timer of 14 + 5 = 19 s has started. After 60 s there is still
// exactly one sign-off, so neither the warning nor the exit behind it ran.
TEST_F(GameTest, LeavingDuringTheFinalWaitStopsEveryTimer) {
    enter();
    startRound(*game);
    for (int n = 1; n < Game::QUESTIONS; ++n) {
        playQuestion();
    }
    step(1000);
    choose(6, 5);
    step(10'000);
    ASSERT_TRUE(game->quizTempWait);
    ZulmoEvent exit(ZulmoEvent::EXIT_GAME);
    CentralEventSystem::singleton().dispatchEvent(exit);
    EXPECT_TRUE(signedOff());
    EXPECT_EQ(room().round, -1);
    EXPECT_EQ(room().question, -1);
    step(60'000);
    EXPECT_TRUE(notification->notices.empty()) << "no warning and no second exit";
    EXPECT_TRUE(onHome());
    EXPECT_EQ(signOffs(), 1);
}

// Leaving happens on deactivate, but the notice waits for activate and is used up by it: a second
// activate adds none. The 30 s in between pass the chooser that was due 17 s after leaving.
TEST_F(GameTest, GoingToTheBackgroundLeavesAtOnceAndSaysSoOnceOnReturn) {
    enter();
    startRound(*game);
    step(3000);
    rt::NativeApplication::instance().deactivate();
    EXPECT_TRUE(signedOff());
    EXPECT_TRUE(noticeTexts().empty());
    step(30'000);
    EXPECT_TRUE(sentWith("getRoundPoints").empty()) << "no chooser step after leaving";
    rt::NativeApplication::instance().activate();
    EXPECT_EQ(noticeTexts(), (std::vector<std::string>{"You went out of the round!"}));
    rt::NativeApplication::instance().activate();
    EXPECT_EQ(noticeTexts().size(), 1u);
}

// The event is sent by hand before a time reply, so no chooser has been opened yet. Code 1 is what
// the fixture uses for a good reply, and the game is left all the same.
TEST_F(GameTest, ARoundPointsReplyBeforeAnyChooserLeavesTheGame) {
    enter();
    ZulmoEvent leader(ZulmoEvent::ROUND_LEADER, nlohmann::json{{"code", 1}});
    CentralEventSystem::singleton().dispatchEvent(leader);
    EXPECT_TRUE(signedOff());
}

// With 30 s to go the player is waiting for the next round, so no local start is due. The room's
// id goes to -1 within the event itself, before the screen changes, and the push sent afterwards
// must not start a round.
TEST_F(GameTest, TheBackKeyAndTheExitEventLeaveTheGameOnce) {
    for (const std::string& type : {ZulmoEvent::GO_BACK, ZulmoEvent::EXIT_GAME}) {
        SCOPED_TRACE(type);
        enter();
        step(600);
        timeReply(30'000);
        ZulmoEvent event(type);
        CentralEventSystem::singleton().dispatchEvent(event);
        EXPECT_EQ(room().id, -1);
        step(600);
        EXPECT_TRUE(onHome());
        push("roundStart", {kRound});
        EXPECT_TRUE(sentWith("getRoundQuestions").empty()) << "a left game hears no push";
    }
}

TEST_F(GameTest, AHoldOnTheOwnRowSharesTheRoundScore) {
    struct Case {
        std::vector<int> ids;
        std::string description;
    };
    for (const Case& c : {Case{{77, 5},
                               "I've just made it to the top! I scored 100 points in this round of "
                               "ZulmoQuiz."},
                          Case{{5, 77}, "I've just made 90 points in this round of ZulmoQuiz."}}) {
        enter();
        step(600);
        startRound(*game);
        push("roundResults", {kRound});
        reply("getRoundRanking", rankingRows(c.ids));
        ASSERT_TRUE(game->quizScores());
        // The own row is built by hand to match the ranking reply: first place has 100 points,
        // second has 90. The place chooses the wording of the share, and the score goes into it.
        const int ownPos = c.ids[0] == 77 ? 1 : 2;
        auto own = std::make_shared<RankedUserModel>(77, ownPos, 0, 0, "Ana Sousa",
                                                     ownPos == 1 ? 100 : 90, 5, 1, 5, 3, 0, true);
        ZulmoEvent hold(ZulmoEvent::ITEM_SELECTED, own);
        CentralEventSystem::singleton().dispatchEvent(hold);
        ASSERT_FALSE(social.shares.empty());
        EXPECT_EQ(social.shares.back().name, "Zulmo Quiz");
        EXPECT_EQ(social.shares.back().caption, "Zulmo Highscore");
        EXPECT_EQ(social.shares.back().description, c.description);
        ZulmoEvent exit(ZulmoEvent::EXIT_GAME);
        CentralEventSystem::singleton().dispatchEvent(exit);
        step(600);
    }
    EXPECT_EQ(social.shares.size(), 2u);
}

TEST_F(GameTest, TheFinalListFindsTheOwnRowAndMarksEveryRowAsARoundRow) {
    // The player is 77; the own row brings the statistics pop-up.
    for (const std::vector<int>& ids : {std::vector<int>{5, 77, 6}, std::vector<int>{5, 6}}) {
        const bool ownRow = std::find(ids.begin(), ids.end(), 77) != ids.end();
        enter();
        step(600);
        startRound(*game);
        const std::size_t asked = sentWith("getRoundRanking").size();
        push("roundResults", {kRound});
        push("roundResults", {kRound});  // heard once per round
        EXPECT_EQ(sentWith("getRoundRanking").size(), asked + 1);
        reply("getRoundRanking", rankingRows(ids));
        ASSERT_TRUE(game->quizScores()) << "no own row among the 20: the list still shows";
        const auto& rows = game->quizScores()->list().dataProvider();
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->size(), ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const auto row = RankedUserModel::from((*rows)[i]);
            ASSERT_TRUE(row);
            EXPECT_EQ(row->id, ids[i]);
            // The reply carries no place, so it comes from the order of the rows, counted from 1;
            // `me` comes from comparing the id with the player's.
            EXPECT_EQ(row->pos, int(i) + 1);
            EXPECT_TRUE(row->listInRound) << i;
            EXPECT_EQ(row->me, ids[i] == 77) << i;
        }
        EXPECT_EQ(game->quizScores()->popUp() != nullptr, ownRow) << ids.size();
        ZulmoEvent exit(ZulmoEvent::EXIT_GAME);
        CentralEventSystem::singleton().dispatchEvent(exit);
        step(600);
    }
}

}  // namespace
}  // namespace game_test
