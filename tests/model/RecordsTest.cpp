// Ranking rows and questions.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/vo/QuestionVO.h"
#include "model/vo/RankedUserModel.h"

namespace model_test {
namespace {

using nlohmann::json;

TEST_F(ModelFixture, RankedRowFillsMissingValues) {
    // A level of 0 becomes 1 and the missing-score mark becomes 0, while position 0 stays.
    RankedUserModel row(5, 0, 0, 0, "", RankedUserModel::kMissing);
    EXPECT_EQ(row.pos, 0);
    EXPECT_EQ(row.level, 1);
    EXPECT_EQ(row.name, "");
    EXPECT_EQ(row.score, 0);
    EXPECT_FALSE(row.me);
    EXPECT_FALSE(row.playing);

    // The id of the signed-in player is compared when a row is built, so this changes only the row
    // made next.
    user().id = 5;
    EXPECT_TRUE(RankedUserModel(5, 1, 3, 0, "Ann", 10).me);
}

struct PscoreCase {
    double score;
    double proRanking;
    const char* text;
};

void PrintTo(const PscoreCase& c, std::ostream* out) {
    *out << "score " << c.score << ", ranking " << c.proRanking;
}

class Pscore : public ModelFixture, public ::testing::WithParamInterface<PscoreCase> {};

// A score shows at most three digits, cut and not rounded: 999.9 gives 999 and 12345 gives 12.3k.
// With score 0 the ranking is shown as a percentage whose third decimal ends one higher than the
// plain product: 0.5 gives 50.001% and 0.12345 gives 12.346%.
TEST_P(Pscore, ShowsTheScoreOrTheFifthTablePercentage) {
    const auto& c = GetParam();
    RankedUserModel row(1, 1, 1, 0, "x", c.score, 0, 0, 0, 0, c.proRanking);
    EXPECT_EQ(row.pscore(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Pscore,
                         ::testing::Values(PscoreCase{123456, 0, "123k"},
                                           PscoreCase{999.9, 0, "999"},
                                           PscoreCase{12345, 0, "12.3k"},
                                           PscoreCase{0, 0.5, "50.001%"},
                                           PscoreCase{0, 0.12345, "12.346%"}));

struct PointsCase {
    int level;
    double answerTime;
    bool correct;
    int points;
};

// A right answer within 0.4 seconds earns ten points per level: 30 on level 3, 60 on level 6.
// Later ones earn less: 28 on level 3 after 2 seconds, 1 on level 1 after 6. A wrong one earns 0.
TEST(QuestionPoints, FullWithinFourTenthsThenLessPerSecond) {
    const PointsCase cases[] = {
        {3, 2.0, true, 28}, {3, 0.3, true, 30}, {1, 6.0, true, 1},
        {6, 0.4, true, 60}, {3, 2.0, false, 0},
    };
    for (const auto& c : cases) {
        QuestionVO question(json{{"level", c.level}, {"correct_answer", 2}});
        question.answerTime = c.answerTime;
        question.answerGiven = c.correct ? 2 : 1;
        EXPECT_EQ(question.isCorrect(), c.correct);
        EXPECT_EQ(question.points(), c.points) << c.level << " " << c.answerTime;
    }
}

TEST(QuestionRecord, CopiesTheLaterTruthyKeys) {
    QuestionVO question(json{{"id", 4},
                             {"id_question", 9},
                             {"answer0", "A"},
                             {"answer3", "D"},
                             {"level", "2"},
                             {"difficulty", "5 stars"},
                             {"correct_answer", 0}});
    EXPECT_EQ(question.id, 9);
    EXPECT_EQ(question.a1, "A");
    EXPECT_EQ(question.a2, "");
    EXPECT_EQ(question.a4, "D");
    // difficulty is read after level, and the number in front of its text counts: "5 stars" gives
    // 5.
    EXPECT_EQ(question.level, 5);
    EXPECT_EQ(question.correct, 0);
    EXPECT_EQ(question.answerGiven, 0);
}

// Each kind of mark is replaced once, so the second apostrophe and the second ellipsis stay.
TEST(QuestionRecord, ReplacesOnlyTheFirstTypographicMarks) {
    QuestionVO question(
        json{{"question", "Who won\u2026 the \u201Ccup\u201D? \u2019Tis \u2019true\u2026"}});
    EXPECT_EQ(question.question, "Who won... the \"cup\"? 'Tis \u2019true\u2026");
}

}  // namespace
}  // namespace model_test
