// The game's numbers: points, levels, bonuses, the round clock.

#include <gtest/gtest.h>

#include "GameRules.h"

namespace devserver::rules {
namespace {

TEST(GameRulesTest, PointsFollowTheClientsFormula) {
    struct Case {
        int level;
        double seconds;
        bool correct;
        int points;
    };
    // An answer within the first second earns ten times the level, so level 6 still gets 60 at 1.0
    // s but 59 at 1.1 s. At 6 s the loss is 9 at level 1 (10 to 1) and at level 6 (60 to 51). A
    // wrong answer earns 0, however quick.
    for (const Case& c : {Case{3, 2.0, true, 28}, Case{3, 0.3, true, 30}, Case{1, 6.0, true, 1},
                          Case{6, 0.4, true, 60}, Case{6, 1.0, true, 60}, Case{6, 1.1, true, 59},
                          Case{2, 0.0, true, 20}, Case{5, 1.0, false, 0}, Case{6, 6.0, true, 51}}) {
        EXPECT_EQ(answerPoints(c.level, c.seconds, c.correct), c.points)
            << c.level << " " << c.seconds;
    }
}

TEST(GameRulesTest, ALevelIsTheFirstThresholdNotBelowTheScore) {
    const auto t = levelThresholds();
    ASSERT_GE(t.size(), 20u);
    EXPECT_EQ(levelForScore(0), 0);
    EXPECT_EQ(levelForScore(t[1]), 1);
    EXPECT_EQ(levelForScore(t[1] + 1), 2);
    EXPECT_EQ(levelForScore(t.back()), static_cast<int>(t.size()) - 1);
    // Past the last threshold the table no longer decides: the level is the score divided by
    // 10000, rounded down, plus 9.
    EXPECT_EQ(levelForScore(t.back() + 1), (t.back() + 1) / 10000 + 9);
}

TEST(GameRulesTest, BonusesGoToTheWinnerTheTopQuarterAndTheTopHalf) {
    EXPECT_GT(roundBonus(1, 1), 0);
    EXPECT_EQ(roundBonus(2, 2), 0);
    EXPECT_GT(roundBonus(1, 8), roundBonus(2, 8));
    EXPECT_GT(roundBonus(2, 8), roundBonus(3, 8));
    // Of 8 players the top quarter ends at position 2 and the top half at 4, so position 5 gets
    // nothing.
    EXPECT_GT(roundBonus(4, 8), 0);
    EXPECT_EQ(roundBonus(5, 8), 0);
    EXPECT_EQ(promotionPosition(1), 1);
    EXPECT_EQ(promotionPosition(3), 2);
    EXPECT_EQ(promotionPosition(4), 2);
}

TEST(GameRulesTest, RoundsAreNumberedByTheClock) {
    EXPECT_EQ(roundIdAt(roundStartMs(14'254'200)), 14'254'200);
    // A round includes its first millisecond and ends one before the next round's start.
    EXPECT_EQ(roundIdAt(roundStartMs(14'254'200) + kRoundMs - 1), 14'254'200);
    EXPECT_EQ(roundIdAt(roundStartMs(14'254'200) + kRoundMs), 14'254'201);
    const YearMonth m = yearMonthAt(1'710'504'001'000);
    EXPECT_EQ(m.year, 2024);
    EXPECT_EQ(m.month, 3);
}

}  // namespace
}  // namespace devserver::rules
