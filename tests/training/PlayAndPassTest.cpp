// Pass-the-device on the manual clock: the turns of two players through five rounds, the
// standings, the final list and the new game with the same players.

#include "training/TrainingFixture.h"
#include "view/game/playpass/PlayAndPass.h"
#include "view/game/playpass/QuizDificultyPlayPass.h"
#include "view/sections/quiz/QuizQuestion.h"
#include "view/sections/quiz/QuizRoundScores.h"

namespace training_test {
namespace {

constexpr rt::Millis ANSWERS_OPEN = 4850;
// Both times count from the choice of the level, so a turn steps 4850 ms, answers, then steps the
// remaining 6150.
constexpr rt::Millis QUESTION_ENDS = 11000;

class PlayAndPassTest : public TrainingFixture {
  protected:
    void SetUp() override {
        TrainingFixture::SetUp();
        enter(GameModes::PLAY_PASS);
        // enter() returns with the count-down still running; these further 3000 ms take the game
        // past it.
        step(3000);
    }
    // Looks the mode up on each call and throws once the quiz screen no longer hosts it, so a test
    // that goes on after leaving needs its own reference.
    PlayAndPass& game() { return mode<PlayAndPass>(); }
    std::string currentName() { return game().userScores.at(game().currUser).name; }
    /// Chooses level 1 (answering a request with 6 questions whose right answer is 2) and
    /// answers `answer` (-1: none); the screen then ends.
    void playTurn(int answer) {
        game().questionDificultySet(1);
        // A turn served from questions already fetched sends nothing, so there is a reply to give
        // only when a request is waiting.
        if (!http.pending().empty()) {
            replyQuestions(1, 6, 1, /*correct=*/2);
        }
        step(ANSWERS_OPEN);
        if (answer >= 0) {
            pressButton(answer);
        }
        step(QUESTION_ENDS - ANSWERS_OPEN);
    }
    // Joins name and position, as in "B@1", so one comparison checks both order and numbering.
    std::vector<std::string> namesIn(const std::vector<RankedUserModel>& rows) {
        std::vector<std::string> names;
        for (const RankedUserModel& row : rows) {
            names.push_back(row.name + "@" + std::to_string(row.pos));
        }
        return names;
    }
};

TEST_F(PlayAndPassTest, TwoPlayersTakeFiveRoundsThenTheFinalListThenStartAgainFromZero) {
    game().usersNamesDefined({"Ann", "Bob"});
    std::vector<std::string> turns;
    for (int turn = 0; turn < 10; ++turn) {
        ASSERT_NE(dynamic_cast<QuizDificultyPlayPass*>(game().quizDificulty.get()), nullptr);
        // Taken before the turn is played, because playing it moves on to the next player and,
        // after Bob, to the next round.
        turns.push_back(currentName() + std::to_string(game().currQuestion));
        EXPECT_TRUE(game().userScores[game().currUser].playing);
        // Ann answers right, Bob wrong.
        playTurn(currentName() == "Ann" ? 2 : 0);
    }
    EXPECT_EQ(turns, (std::vector<std::string>{"Ann1", "Bob1", "Ann2", "Bob2", "Ann3", "Bob3",
                                               "Ann4", "Bob4", "Ann5", "Bob5"}));
    // Ten turns use ten questions, and each reply brings six, so two requests are enough.
    EXPECT_EQ(trainingRequests().size(), 2u);
    // One past the fifth round, which is what brings the final list. Ann's 50 is five right
    // answers at 10 points each.
    EXPECT_EQ(game().currQuestion, 6);
    ASSERT_NE(game().finalList(), nullptr);
    EXPECT_EQ(game().userScores[0].score, 50);
    EXPECT_EQ(game().userScores[1].score, 0);

    // The list is still up after 9900 ms and gone after 10100. The game then restarts by itself
    // with the same players, back at round 1 with scores of 0 and Ann to play.
    step(9900);
    EXPECT_NE(game().finalList(), nullptr);
    step(200);
    EXPECT_EQ(game().finalList(), nullptr);
    EXPECT_EQ(game().currQuestion, 1);
    EXPECT_EQ(currentName(), "Ann");
    EXPECT_EQ(game().userScores[0].score, 0);
    EXPECT_EQ(game().userScores[1].score, 0);
    EXPECT_FALSE(game().userScores[1].playing);
    EXPECT_NE(dynamic_cast<QuizDificultyPlayPass*>(game().quizDificulty.get()), nullptr);
}

TEST_F(PlayAndPassTest, LeavingDuringTheFinalListEndsTheGameForGood) {
    game().usersNamesDefined({"Ann", "Bob"});
    for (int turn = 0; turn < 10; ++turn) {
        playTurn(-1);
    }
    ASSERT_NE(game().finalList(), nullptr);
    // Keeps the game alive after the quiz screen drops it, so its state can still be read once it
    // has been left.
    rt::Ref<PlayAndPass> left(&game());
    // Stops short of the moment the list would end by itself; the 600 ms after the exit then carry
    // the clock past it. A restart would show as round 1 instead of 6.
    step(9800);
    raise(ZulmoEvent::EXIT_GAME);
    EXPECT_EQ(left->finalList(), nullptr);
    // The list's bar ends during the slide home; no new turn follows.
    step(600);
    EXPECT_EQ(SectionNavigator::main().currentPath(), "home");
    EXPECT_EQ(left->currQuestion, 6);
    EXPECT_EQ(left->quizDificulty, nullptr);
    EXPECT_FALSE(hostsMode());
}

// One turn is Ann's, so the second choice of level belongs to Bob while the round is still 1: the
// round rises only when both have played.
TEST_F(PlayAndPassTest, TheQuestionScreenCarriesTheRoundAndTheCurrentPlayer) {
    game().usersNamesDefined({"Ann", "Bob"});
    playTurn(-1);
    game().questionDificultySet(1);
    EXPECT_EQ(MainModel::ROOM->question, 1);
    EXPECT_EQ(currentName(), "Bob");
    bool nameShown = false;
    // Looks through the game's direct children for a text field containing the name, so the test
    // doesn't depend on the field's place.
    for (int i = 0; i < game().numChildren(); ++i) {
        const auto* field = dynamic_cast<const rt::TextField*>(game().getChildAt(i));
        nameShown = nameShown || (field && field->text().find("Bob") != std::string::npos);
    }
    EXPECT_TRUE(nameShown);
}

// Equal scores still get positions of their own: with 5, 9, 9, 5 the order is B, C, A, D, numbered
// 1 to 4. Defining the names again replaces the players of the case before.
TEST_F(PlayAndPassTest, StandingsGoByScoreWithTiesInEntryOrder) {
    struct Case {
        std::vector<double> scores;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {"A@1", "B@2"}},
        {{10, 20}, {"B@1", "A@2"}},
        {{30, 30, 40}, {"C@1", "A@2", "B@3"}},
        {{5, 9, 9, 5}, {"B@1", "C@2", "A@3", "D@4"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            names.push_back(std::string(1, static_cast<char>('A' + i)));
        }
        game().usersNamesDefined(names);
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            game().userScores[i].score = c.scores[i];
        }
        EXPECT_EQ(namesIn(game().standings()), c.expected);
        // The records stay in entry order.
        EXPECT_EQ(game().userScores[0].name, "A");
    }
}

TEST_F(PlayAndPassTest, NoPlayerIsDrawnAsTheSignedInPlayersOwnRow) {
    game().usersNamesDefined({"Ann", "Bob", "Cid"});
    // Ids are entry indexes, so Bob's id 1 equals the signed-in player's. This makes sure the
    // clash exists; without it the check below would prove nothing.
    ASSERT_EQ(game().userScores[PLAYER_ID].id, PLAYER_ID);
    for (const RankedUserModel& player : game().userScores) {
        EXPECT_FALSE(player.me) << player.name;
    }
}

TEST_F(PlayAndPassTest, TheBackKeyLeavesFromTheNamesScreen) {
    // Raising the event directly skips the count screen and opens the names screen for three
    // players.
    raise(ZulmoEvent::N_USERS_SELECTED, 3);
    ASSERT_NE(game().usersNames(), nullptr);
    host().key(rt::KeyboardEvent::BACK);
    step(600);
    EXPECT_EQ(SectionNavigator::main().currentPath(), "home");
    EXPECT_FALSE(hostsMode());
}

}  // namespace
}  // namespace training_test
