// The user record's copy rule, level, trophies and reset.
#include <gtest/gtest.h>

#include <functional>

#include "ModelFixture.h"
#include "controllers/GooglePlay.h"
#include "runtime/host/HostInfo.h"
#include "support/FakeGamesSdk.h"

namespace model_test {
namespace {

using nlohmann::json;

// A twelve-month list from its first values, the rest 0: months({1, 2}) is 1, 2 and ten zeros.
std::vector<int> months(std::initializer_list<int> first) {
    std::vector<int> all(first);
    all.resize(12, 0);
    return all;
}

struct UpdateCase {
    const char* name;
    std::vector<json> replies;
    std::function<void(const UserModel&)> check;
};

void PrintTo(const UpdateCase& c, std::ostream* out) {
    *out << c.name;
}

class UserModelUpdate : public ModelFixture, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UserModelUpdate, AppliesTheCopyRule) {
    setLevels({0, 100, 500});
    for (const json& reply : GetParam().replies) {
        user().update(reply);
    }
    GetParam().check(user());
}

// Several keys can feed one field, and the last truthy one in the model's reading order wins: with
// score 100, points 0 and currentScore 250 the score is 250, and overallScore comes last even when
// it is lower. A level sent by the server is replaced by the one worked out from the score: 150
// lies above 100 and not above 500, so it is level 2 and not 7.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, UserModelUpdate,
    ::testing::Values(
        UpdateCase{"lastTruthyScoreKeyWins",
                   {{{"score", 100}, {"points", 0}, {"currentScore", 250}}},
                   [](const UserModel& u) { EXPECT_EQ(u.score, 250); }},
        UpdateCase{"overallScoreComesLast",
                   {{{"score", 100}, {"overallScore", 90}}},
                   [](const UserModel& u) { EXPECT_EQ(u.score, 90); }},
        UpdateCase{"levelKeyIsRecomputedFromTheScore",
                   {{{"level", 7}, {"score", 150}}},
                   [](const UserModel& u) { EXPECT_EQ(u.level, 2); }},
        UpdateCase{"falsyValuesDoNotOverwrite",
                   {{{"name", "Ann"}, {"jokers", 3}}, {{"name", ""}, {"jokers", 0}}},
                   [](const UserModel& u) {
                       // An empty text and a 0 count as absent, so the first reply's values stay.
                       EXPECT_EQ(u.name, "Ann");
                       EXPECT_EQ(u.jokers, 3);
                   }},
        UpdateCase{"valuesAreConvertedByFieldType",
                   {{{"id_user", "42"},
                     {"username", 123},
                     {"available", 1},
                     {"avatar", 2.7},
                     {"points_month_best", "80"}}},
                   [](const UserModel& u) {
                       // Number and text convert both ways, following the type of the field and
                       // not of the reply.
                       EXPECT_EQ(u.id, 42);
                       EXPECT_EQ(u.username, "123");
                       EXPECT_TRUE(u.available);
                       EXPECT_EQ(u.avatar, 2);
                       EXPECT_EQ(u.bestMonthScore, 80);
                   }},
        UpdateCase{"trophiesInTenthsWithCarries",
                   {{{"trophiesMonth", {5, 5, 3, 12, 0, 0, 0, 0, 0, 0, 0, 0}},
                     {"trophiesGame", {5, 0, 4}},
                     {"trophiesGameTotal", 37},
                     {"trophiesMonthTotal", 9}}},
                   [](const UserModel& u) {
                       // Ten make one trophy and the remainder moves on to the next month: 5
                       // leaves 5, 5 + 5 gives 1, 3 leaves 3, and 12 + 3 gives 1 with 5 left over.
                       EXPECT_EQ(u.trophiesMonth, months({0, 1, 0, 1}));
                       // 5, 0 and 4 add up to 9 and give none. The 5 left from the month list
                       // would have made the first month 10.
                       EXPECT_EQ(u.trophiesGame, months({})) << "each list has its own carry";
                       // Totals are single values divided by ten and cut: 37 gives 3, 9 gives 0.
                       EXPECT_EQ(u.trophiesGameTotal, 3);
                       EXPECT_EQ(u.trophiesMonthTotal, 0);
                   }},
        UpdateCase{"shortTrophyArrayCountsMissingMonthsAsZero",
                   {{{"trophiesMonth", {10, 25}}}},
                   [](const UserModel& u) {
                       EXPECT_EQ(u.trophiesMonth, months({1, 2}));
                   }},
        UpdateCase{"absentOrNullTrophyKeysKeepTheLists",
                   {{{"trophiesMonth", {20}}, {"trophiesGame", {30}}},
                    {{"score", 5}, {"trophiesGame", nullptr}}},
                   [](const UserModel& u) {
                       EXPECT_EQ(u.trophiesMonth, months({2}));
                       EXPECT_EQ(u.trophiesGame, months({3}));
                   }},
        UpdateCase{"answersGiveThePercentage",
                   {{{"correct_answers", 3}, {"total_answers", 4}}},
                   [](const UserModel& u) { EXPECT_DOUBLE_EQ(u.gamesPercent, 0.75); }},
        UpdateCase{"monthScoreGoesIntoTwelveMonthHistory",
                   {{{"scoreHistory", json(std::vector<int>(12, 1))}, {"points_month", 50}}},
                   [](const UserModel& u) {
                       EXPECT_EQ(u.currentMonthScore, 50);
                       // Months count from 0, so June is position 5. The month's score is written
                       // there because the history has all twelve months.
                       EXPECT_EQ(u.scoreHistory[5], 50) << "June, the device clock's month";
                       EXPECT_EQ(u.scoreHistory[4], 1);
                   }},
        UpdateCase{"shorterHistoryIsKeptAsSent",
                   {{{"scoreHistory", {1, 2, 3}}, {"currentMonthScore", 50}}},
                   [](const UserModel& u) {
                       // Position 5 does not exist in a list of three, so the month's score is not
                       // written into it.
                       EXPECT_EQ(u.scoreHistory, json({1, 2, 3}));
                   }},
        UpdateCase{"nullReplyChangesNothing",
                   {{{"score", 120}}, nullptr},
                   [](const UserModel& u) { EXPECT_EQ(u.score, 120); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelFixture, UpdateAnnouncesTheProfileBeforeClearingInvalidated) {
    bool invalidatedSeen = false;
    CentralEventSystem::singleton().addListener(
        ZulmoEvent::PROFILE_UPDATED, [&](rt::Event&) { invalidatedSeen = user().invalidated; });
    // The listener copies the flag at the moment of the announcement: true there and false after
    // update() shows that the flag is cleared afterwards.
    user().invalidated = true;
    user().update(json::object());  // a refusal without keys still announces
    EXPECT_TRUE(invalidatedSeen);
    EXPECT_FALSE(user().invalidated);
    // No level table is set here, so score 0 is level 9.
    EXPECT_EQ(user().oldLevel, 9) << "the achievement check noted the new level";
}

struct LevelCase {
    int score;
    int level;
};

void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << "score " << c.score;
}

class CalcLevel : public ModelFixture, public ::testing::WithParamInterface<LevelCase> {};

// The level is the position of that threshold: 100 equals the second one and gives 1, while 101
// needs the third and gives 2. Above the last threshold it is 9 plus the full ten thousands in the
// score: 600 gives 9 and 25000 gives 9 + 2 = 11.
TEST_P(CalcLevel, FirstThresholdNotBelowTheScore) {
    setLevels({0, 100, 500});
    EXPECT_EQ(UserModel::calcLevel(GetParam().score), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, CalcLevel,
                         ::testing::Values(LevelCase{0, 0}, LevelCase{50, 1}, LevelCase{100, 1},
                                           LevelCase{101, 2}, LevelCase{500, 2}, LevelCase{600, 9},
                                           LevelCase{25000, 11}));

TEST_F(ModelFixture, CalcLevelWithoutTableCountsTenThousands) {
    // The same count serves an empty table: 19999 holds one full ten thousand, so 9 + 1 = 10.
    EXPECT_EQ(UserModel::calcLevel(0), 9);
    EXPECT_EQ(UserModel::calcLevel(19999), 10);
}

TEST_F(ModelFixture, ResetClearsThePlayerAndKeepsWhatItKeeps) {
    user().update({{"id_user", 9},
                   {"name", "Ann"},
                   {"password", "pw"},
                   {"image", "http://pics.test/ann.png"},
                   {"score", 700},
                   {"currentMonthScore", 40},
                   {"bestMonthScore", 90},
                   {"bestRanking", 3},
                   {"ranking", 8},
                   {"avatar", 2},
                   {"correct_answers", 5},
                   {"total_answers", 6},
                   {"trophiesMonth", {10}},
                   {"trophiesGameTotal", 20}});
    user().type = "guest";
    user().userLoggedIn = true;
    user().reset();

    const UserModel& u = user();
    EXPECT_EQ(u.id, -1);
    EXPECT_EQ(u.name, "");
    EXPECT_EQ(u.password, "");
    EXPECT_EQ(u.score, 0);
    EXPECT_EQ(u.ranking, 0);
    EXPECT_EQ(u.avatar, 0);
    // Written directly: working it out from score 0 without a table would give 9.
    EXPECT_EQ(u.level, 0);
    EXPECT_EQ(u.trophiesGameTotal, 0);
    EXPECT_TRUE(u.scoreHistory.is_null());
    // The values from here to userLoggedIn survive the reset; the monthly trophies stay although
    // the game total goes.
    EXPECT_EQ(u.image, "http://pics.test/ann.png");
    EXPECT_EQ(u.currentMonthScore, 40);
    EXPECT_EQ(u.bestMonthScore, 90);
    EXPECT_EQ(u.bestRanking, 3);
    EXPECT_EQ(u.correctAnswers, 5);
    EXPECT_EQ(u.totalAnswers, 6);
    EXPECT_EQ(u.trophiesMonth, months({1}));
    EXPECT_EQ(u.type, "guest");
    EXPECT_TRUE(u.userLoggedIn);
    ASSERT_TRUE(u.picBig);
    EXPECT_EQ(u.picBig->source(), "storage/images/Avatar00.png");
    EXPECT_EQ(u.picSmall->source(), "storage/images/Avatar00.png");
}

}  // namespace
}  // namespace model_test

namespace model_test {
namespace {

struct AchievementCase {
    const char* system;
    int level;
    std::vector<std::string> unlocked;
};

void PrintTo(const AchievementCase& c, std::ostream* out) {
    *out << c.system << " level " << c.level;
}

class LevelAchievements : public ModelFixture,
                          public ::testing::WithParamInterface<AchievementCase> {
  protected:
    void TearDown() override {
        // The service goes first, while the fake SDK it was built under is still the main one; the
        // base reset comes last.
        service_.reset();
        rt::GamesSdk::setMain(nullptr);
        rt::HostInfo::current() = {};
        ModelFixture::TearDown();
    }

    rt::FakeGamesSdk games_;
    std::unique_ptr<GooglePlay> service_;
};

TEST_P(LevelAchievements, UnlockEveryLevelRuleThatHoldsOnAndroidOnly) {
    // The order matters: detectDevice() works from the host data set here, and the service is
    // built only after the fake SDK is the main one.
    rt::HostInfo::current() = {GetParam().system, 320, 480};
    Device::detectDevice();
    rt::GamesSdk::setMain(&games_);
    service_ = std::make_unique<GooglePlay>();
    auto& table = MainModel::instance().achivments;
    table.clear();
    for (int n = 1; n <= 5; ++n) {
        ResourceVO entry;
        entry.id = n;
        entry.value = "level" + std::to_string(n);
        table.push_back(entry);
    }
    user().level = GetParam().level;
    user().checkAchievement();
    EXPECT_EQ(games_.unlocked, GetParam().unlocked);
    EXPECT_EQ(user().oldLevel, GetParam().level);
}

// A higher level also unlocks what the lower ones do: level 2 has the first, 5 the first two, 19
// three and 50 all five. "iPhone OS" unlocks nothing even at 50.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelAchievements,
    ::testing::Values(AchievementCase{"Linux", 1, {}}, AchievementCase{"Linux", 2, {"level1"}},
                      AchievementCase{"Linux", 5, {"level1", "level2"}},
                      AchievementCase{"Linux", 19, {"level1", "level2", "level3"}},
                      AchievementCase{
                          "Linux", 50, {"level1", "level2", "level3", "level4", "level5"}},
                      AchievementCase{"iPhone OS", 50, {}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a case name, so "iPhone OS"
        // cannot be used as it stands; the results read androidLevel19 or iosLevel50.
        return std::string(info.param.system[0] == 'L' ? "android" : "ios") + "Level" +
               std::to_string(info.param.level);
    });

}  // namespace
}  // namespace model_test
