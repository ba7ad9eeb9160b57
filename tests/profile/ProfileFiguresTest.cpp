// How the profile's figures read: ring angles and the percentage, the statistics values, the
// name, and the graph's months and dots.

#include <cmath>

#include "profile/ProfileFixture.h"
#include "view/sections/profile/DataBarValores.h"
#include "view/sections/profile/ScoreMonthGraph.h"

namespace profile_test {
namespace {

// Feeds fixed figures to the static helpers of the profile's views and compares the angles, texts
// and dot positions they return, so no screen is opened here. The tests share no state. The graph
// test calls ScoreMonthGraph::plot with a history, a left edge and an origin row, and reads back
// one dot per month up to the last non-zero one.
TEST(ProfileFigures, RingAnglesAreWholeDegreesCutTowardZero) {
    struct Case {
        int won;
        int played;
        int angle;
    };
    // With no games played the angle is 0 instead of the result of a division by zero. 1 of 7 is
    // 51.43 degrees and is cut to 51.
    for (const Case& c : {Case{3, 12, 90}, Case{0, 0, 0}, Case{4, 0, 0}, Case{1, 3, 120},
                          Case{2, 3, 240}, Case{12, 12, 360}, Case{1, 7, 51}}) {
        EXPECT_EQ(ProfileSection::wonAngle(c.won, c.played), c.angle) << c.won << "/" << c.played;
    }
    struct Fraction {
        double percent;
        int angle;
        const char* text;
    };
    // 0.29 * 100 is 28.999999999999996 in a double, so a bare cut would read 28%; this row holds
    // the text to 29%. NAN has to be caught before it becomes an int, as that conversion is
    // undefined.
    for (const Fraction& c :
         {Fraction{0.456, 164, "45%"}, Fraction{0, 0, "0%"}, Fraction{1, 360, "100%"},
          Fraction{0.29, 104, "29%"}, Fraction{0.7, 252, "70%"}, Fraction{NAN, 0, "0%"}}) {
        EXPECT_EQ(ProfileSection::percentAngle(c.percent), c.angle) << c.percent;
        EXPECT_EQ(ProfileSection::percentText(c.percent), c.text) << c.percent;
    }
}

TEST(ProfileFigures, RankingsFromAMillionOnReadADash) {
    struct Case {
        int ranking;
        const char* shown;
    };
    for (const Case& c : {Case{1, "1"}, Case{9999, "9999"}, Case{12345, "12.3k"},
                          Case{999999, "999k"}, Case{1000000, "-"}, Case{2500000, "-"}}) {
        EXPECT_EQ(DataBarValores::rankingText(c.ranking), c.shown) << c.ranking;
    }
}

TEST(ProfileFigures, TheFirstBlankOfTheNameBreaksTheLine) {
    struct Case {
        const char* name;
        const char* shown;
    };
    for (const Case& c : {Case{"Ana Maria Sousa", "Ana\nMaria Sousa"}, Case{"Zé", "Zé"},
                          Case{"João  Pé", "João\n Pé"}, Case{"", ""}}) {
        EXPECT_EQ(ProfileSection::nameText(c.name), c.shown) << c.name;
    }
}

// The graph at origin row 0 with its strip from x 0: months 25 apart from x 5, zero on the
// base line at 80, the largest month 60 higher.
TEST(ProfileFigures, TheGraphDrawsTheMonthsUpToTheLastNonZeroOne) {
    using Dots = std::vector<ScoreMonthGraph::Dot>;
    // The two leading zeros keep their dots on the base line, while the eight zeros after the
    // fourth month are dropped. 120 of 340 rises 21.2 of the 60, to a y of about 58.8.
    const Dots spring = ScoreMonthGraph::plot({0, 0, 120, 340, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0);
    ASSERT_EQ(spring.size(), 4u);
    EXPECT_EQ(spring[0].y, 80);
    EXPECT_EQ(spring[1].y, 80);
    EXPECT_NEAR(spring[2].y, 80 - 60 * 120.0 / 340, 1e-9);
    EXPECT_EQ(spring[3].x, 80);
    EXPECT_EQ(spring[3].y, 20);
    EXPECT_EQ(spring[3].radius, 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(spring[i].radius, 4) << i;
        EXPECT_EQ(spring[i].x, 5 + 25 * i) << i;
    }

    const Dots year = ScoreMonthGraph::plot({5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 17, 100);
    ASSERT_EQ(year.size(), 12u);
    EXPECT_EQ(year.back().x, 17 + 5 + 25 * 11);
    EXPECT_EQ(year.back().y, 100 + 20);
    EXPECT_EQ(year.back().radius, 6);
    EXPECT_EQ(year[10].radius, 4);

    const Dots lone = ScoreMonthGraph::plot({250}, 0, 0);
    ASSERT_EQ(lone.size(), 1u);
    // A single dot keeps the small radius, although it is also the last one.
    EXPECT_EQ(lone[0].radius, 4);
    EXPECT_EQ(lone[0].y, 20);

    // The largest entry is cut to whole points before it scales the others.
    const Dots cut = ScoreMonthGraph::plot({50.5, 100.9}, 0, 0);
    ASSERT_EQ(cut.size(), 2u);
    // The divisor is 100, not 100.9, so this dot lands at 19.46, just above the usual top of 20.
    EXPECT_NEAR(cut[1].y, 80 - 60 * 100.9 / 100, 1e-9);

    const Dots fractions = ScoreMonthGraph::plot({0.5}, 0, 0);
    ASSERT_EQ(fractions.size(), 1u);
    // 0.5 is non-zero and so keeps its dot, but as the largest entry it is cut to 0; the dot then
    // rests on the base line instead of being scaled by a division by zero.
    EXPECT_EQ(fractions[0].y, 80);

    for (const nlohmann::json& none :
         {nlohmann::json::array(), nlohmann::json{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          nlohmann::json(nullptr), nlohmann::json{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}) {
        EXPECT_TRUE(ScoreMonthGraph::plot(none, 0, 0).empty()) << none;
    }
}

}  // namespace
}  // namespace profile_test
