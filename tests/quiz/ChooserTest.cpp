// The three difficulty choosers: the online limit and its extra time, the figures of each mode
// and the place of the choose-difficulty label.

#include "quiz/QuizFixture.h"
#include "runtime/display/TextFormat.h"
#include "view/components/BarTimerSimple.h"
#include "view/game/online/QuizDificulty.h"
#include "view/game/playpass/QuizDificultyPlayPass.h"
#include "view/game/warmup/QuizDificultyWarmUp.h"
#include "view/sections/quiz/LevelGrid.h"

namespace quiz_test {
namespace {

// A format without a colour reads as 0, so a field whose colour was never set fails a comparison
// with a colour other than 0.
std::uint32_t colorOf(const rt::TextField& field) {
    return field.getTextFormat().color.value_or(0);
}

class ChooserTest : public QuizFixture {
  protected:
    // Clears the scene and opens a chooser with a limit of 6 seconds. It goes into the game's own
    // slot as well as to the caller, so both hold the same one.
    rt::Ref<QuizDificulty> openOnline() {
        game().cleanScene();
        auto chooser = rt::make<QuizDificulty>(game(), *game().canvas, 6);
        game().quizDificulty = chooser;
        return chooser;
    }
};

// One press: the time since the start, the level pressed and the extra time it should hand over.
struct PressCase {
    rt::Millis at;
    int level;
    int extraTime;
};

void PrintTo(const PressCase& c, std::ostream* out) {
    *out << "level " << c.level << " at " << c.at << " ms";
}

class OnlinePressTest : public ChooserTest, public testing::WithParamInterface<PressCase> {};

// The extra time is the limit less the whole seconds already gone. A press at 2500 ms has used 2
// of them, so 6 - 2 = 4 are left. The chooser reports to the game once and then closes.
TEST_P(OnlinePressTest, APressHandsOverItsLevelAndTheWholeSecondsNotUsed) {
    auto chooser = openOnline();
    stepTo(GetParam().at);
    ASSERT_TRUE(tap("btLevel" + std::to_string(GetParam().level) + "Up"));
    ASSERT_EQ(game().choices.size(), 1u);
    EXPECT_EQ(game().choices[0].level, GetParam().level);
    EXPECT_EQ(game().choices[0].extraTime, GetParam().extraTime);
    EXPECT_EQ(chooser->difficulty, GetParam().level);
    // Closed: no second press, no time-out.
    EXPECT_FALSE(tap("btLevel1Up"));
    // Runs well past the six-second limit, to show that the press also stopped the time-out from
    // adding a second choice.
    step(7000);
    EXPECT_EQ(game().choices.size(), 1u);
}

// By the same sum, 500 ms gives 6 - 0 = 6 and 5900 ms gives 6 - 5 = 1: a second that has only
// begun still counts as unused.
INSTANTIATE_TEST_SUITE_P(Presses, OnlinePressTest,
                         testing::Values(PressCase{500, 5, 6}, PressCase{2500, 1, 4},
                                         PressCase{5900, 6, 1}));

// Nothing is handed over a millisecond before the limit. At the limit the chooser picks level 3
// with no extra time and closes as after a press, so its buttons are gone.
TEST_F(ChooserTest, WithoutAPressTheOnlineChooserHandsOverLevel3AfterSixSeconds) {
    openOnline();
    stepTo(5999);
    EXPECT_TRUE(game().choices.empty());
    stepTo(6000);
    ASSERT_EQ(game().choices.size(), 1u);
    EXPECT_EQ(game().choices[0].level, 3);
    EXPECT_EQ(game().choices[0].extraTime, 0);
    EXPECT_EQ(game().choices[0].at - start(), 6000);
    EXPECT_FALSE(tap("btLevel3Up"));
}

// The bar is full for the first of the six seconds and drains evenly over the other five: at 3500
// ms, 2.5 of 5 seconds have passed and half is left.
TEST_F(ChooserTest, TheOnlineBarStaysFullForASecondAndIsEmptyAtTheLimit) {
    auto chooser = openOnline();
    const double full = chooser->bar().fill().width();
    stepTo(1000);
    EXPECT_DOUBLE_EQ(chooser->bar().fill().width(), full);
    stepTo(3500);
    EXPECT_NEAR(chooser->bar().fill().width(), full / 2, full * 0.02);
    stepTo(6000);
    EXPECT_DOUBLE_EQ(chooser->bar().fill().width(), 0);
}

// The limit would fall 4 seconds after destroy(). Were it still running, it would hand a choice to
// a game that has already ended.
TEST_F(ChooserTest, DestroyStopsTheLimitSoNoTimeOutFollows) {
    openOnline();
    step(2000);
    game().destroy();
    step(6000);
    EXPECT_TRUE(game().choices.empty());
}

TEST_F(ChooserTest, TheOnlineRowsShowDashesUntilTheRoundPoints) {
    // Set before the chooser is made, because its label takes the question number from the room;
    // the 6 passed by openOnline() is the time limit.
    MainModel::ROOM->question = 2;
    auto chooser = openOnline();
    EXPECT_EQ(chooser->leaderField().text(), "--");
    EXPECT_EQ(chooser->promotionField().text(), "--");
    EXPECT_EQ(chooser->myScoreField().text(), "--");
    EXPECT_EQ(colorOf(chooser->myScoreField()), Colors::green);
    EXPECT_EQ(chooser->questionField().text(), "QUESTION 2/5");
}

struct RoundPoints {
    nlohmann::json values;
    std::string leader;
    std::string myScore;
    std::uint32_t myColor;
};

void PrintTo(const RoundPoints& c, std::ostream* out) {
    *out << c.values.dump();
}

class RoundPointsTest : public ChooserTest, public testing::WithParamInterface<RoundPoints> {};

// update() takes numbers or numbers as text. The leader's row shows the larger of the leader's
// score and the player's own, so the player is never shown ahead of the leader.
TEST_P(RoundPointsTest, TheLeaderNeverShowsLessThanTheOwnScoreAndTheOwnRowShowsPromotion) {
    auto chooser = openOnline();
    chooser->update(GetParam().values);
    EXPECT_EQ(chooser->leaderField().text(), GetParam().leader);
    EXPECT_EQ(chooser->myScoreField().text(), GetParam().myScore);
    EXPECT_EQ(colorOf(chooser->myScoreField()), GetParam().myColor);
    EXPECT_EQ(colorOf(chooser->leaderField()), Colors::green);
}

// An own score of 120 against a leader's 90 puts 120 in both rows. The own row is green from the
// promotion score upwards: 60 of 60 is green, 59 is red.
INSTANTIATE_TEST_SUITE_P(
    Replies, RoundPointsTest,
    testing::Values(RoundPoints{{{"my_score", 120}, {"leader_score", 90}, {"promotion_zone", 60}},
                                "120",
                                "120",
                                Colors::green},
                    RoundPoints{
                        {{"my_score", "60"}, {"leader_score", "150"}, {"promotion_zone", "60"}},
                        "150",
                        "60",
                        Colors::green},
                    RoundPoints{{{"my_score", 59}, {"leader_score", 150}, {"promotion_zone", 60}},
                                "150",
                                "59",
                                Colors::red}));

struct TrainingFigures {
    int right;
    int answers;
    std::uint32_t color;
};

void PrintTo(const TrainingFigures& c, std::ostream* out) {
    *out << c.right << " of " << c.answers << " right";
}

class WarmUpFiguresTest : public ChooserTest,
                          public testing::WithParamInterface<TrainingFigures> {};

// The row is green when at least half of the answers are right: 2 of 4 is, 1 of 3 is not. 0 of 0
// must count as green too, with no division by the number of answers.
TEST_P(WarmUpFiguresTest, RightAnswersShowGreenFromHalfOfTheAnswers) {
    // The game type is shared static state, set here before the chooser is made.
    Game::currGameType = GameModes::WARM_UP;
    auto chooser = rt::make<QuizDificultyWarmUp>(game(), *game().canvas, 4);
    EXPECT_EQ(chooser->lastAnswerField().text(), "0");
    chooser->update({{"last_answer", 56},
                     {"section_score", 1250},
                     {"correct_answers", GetParam().right},
                     {"total_answers", GetParam().answers}});
    EXPECT_EQ(chooser->lastAnswerField().text(), "56");
    EXPECT_EQ(chooser->rightAnswersField().text(),
              std::to_string(GetParam().right) + "/" + std::to_string(GetParam().answers));
    EXPECT_EQ(colorOf(chooser->rightAnswersField()), GetParam().color);
    // Warm-up has no fixed number of questions in its label, unlike the online "QUESTION 2/5".
    EXPECT_EQ(chooser->questionField().text(), "QUESTION 4");
}

INSTANTIATE_TEST_SUITE_P(Figures, WarmUpFiguresTest,
                         testing::Values(TrainingFigures{2, 4, Colors::green},
                                         TrainingFigures{1, 3, Colors::red},
                                         TrainingFigures{0, 0, Colors::green}));

// The warm-up chooser has no time limit, so a minute of waiting closes nothing and hands over
// nothing. It also stays open after a press, which lets one chooser take all six presses, each
// without extra time.
TEST_F(ChooserTest, EveryLevelOfTheOfflineChoosersCanBePressedWithoutLimit) {
    Game::currGameType = GameModes::WARM_UP;
    game().cleanScene();
    auto chooser = rt::make<QuizDificultyWarmUp>(game(), *game().canvas, 1);
    step(60000);
    for (int level = 1; level <= 6; ++level) {
        ASSERT_TRUE(tap("btLevel" + std::to_string(level) + "Up")) << level;
    }
    ASSERT_EQ(game().choices.size(), 6u);
    for (int level = 1; level <= 6; ++level) {
        EXPECT_EQ(game().choices[level - 1].level, level);
        EXPECT_EQ(game().choices[level - 1].extraTime, 0);
    }
}

// Makes 1 to 4 players, numbered from 1, with scores falling by 10 from 100. A count of 0 would
// make the remainder below divide by zero, and a count over 4 would read past the names.
std::vector<RankedUserModel> players(int count) {
    std::vector<RankedUserModel> rows;
    const char* names[] = {"ANA", "RUI", "EVA", "TOM"};
    for (int i = 0; i < count; ++i) {
        rows.emplace_back(0, i + 1, 0, 0, names[i], 100 - 10 * i);
    }
    // The second player has the turn; with a single player the index wraps to that one.
    rows[1 % count].playing = true;
    return rows;
}

class PlayPassLabelTest : public ChooserTest, public testing::WithParamInterface<int> {};

// Each player adds two fields to rowFields(), in order: indices 0 and 1 belong to ANA, 2 and 3 to
// RUI, who has the turn and is therefore green in both.
TEST_P(PlayPassLabelTest, TheLabelShowsOnlyWithFewerThanFourPlayers) {
    Game::currGameType = GameModes::PLAY_PASS;
    auto chooser = rt::make<QuizDificultyPlayPass>(game(), *game().canvas, 3, players(GetParam()));
    EXPECT_EQ(chooser->showsLabel(), GetParam() < 4);
    EXPECT_EQ(chooser->questionField().text(), "QUESTION 3");
    ASSERT_EQ(chooser->rowFields().size(), 2u * GetParam());
    EXPECT_EQ(chooser->rowFields()[0]->text(), "1. ANA");
    // The player whose turn it is, in green; the others in the style's own colour.
    EXPECT_EQ(colorOf(*chooser->rowFields()[2]), Colors::green);
    EXPECT_EQ(colorOf(*chooser->rowFields()[3]), Colors::green);
    EXPECT_EQ(colorOf(*chooser->rowFields()[0]), Colors::darkBlue);
    ASSERT_TRUE(tap("btLevel6Up"));
    ASSERT_EQ(game().choices.size(), 1u);
    EXPECT_EQ(game().choices[0].level, 6);
}

// 3 and 4 are the two sides of the label's limit.
INSTANTIATE_TEST_SUITE_P(Players, PlayPassLabelTest, testing::Values(2, 3, 4));

}  // namespace
}  // namespace quiz_test
