// The application model: its start, the back key, the network loss, texts and level progress.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "controllers/FilesController.h"
#include "runtime/display/InputEvents.h"
#include "services/APICall.h"

namespace model_test {
namespace {

using nlohmann::json;
using Moves = std::vector<std::pair<std::string, std::string>>;

TEST_F(ModelFixture, IsASingleton) {
    EXPECT_EQ(&MainModel::instance(), &model());
    try {
        // SetUp has already made the one instance, so this constructor must throw.
        MainModel second;
        FAIL() << "a second model was made";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Model can only be accessed through SiteModel.instance");
    }
}

TEST_F(ModelFixture, InitMakesTheUserControllerBeforeTheApiClient) {
    ASSERT_TRUE(model().userController);
    EXPECT_EQ(model().userModel, &model().userController->userModel());
    ASSERT_TRUE(MainModel::API);
    ASSERT_TRUE(FilesController::listImgUp);
    EXPECT_EQ(FilesController::listImgUp->source(), "storage/images/FriendsBtnPlus.png");
    EXPECT_EQ(FilesController::listImgDown->source(), "storage/images/FriendsBtnPlusDown.png");
}

TEST_F(ModelFixture, TheUserModelOutlivesTheControllerThatMadeIt) {
    // This reference keeps the record alive after the controller and the model let go of theirs
    // below.
    const rt::Ref<UserModel> user = model().userModel;
    user->score = 500;
    model().userController = nullptr;
    model().userModel = nullptr;
    // The controller that gave the default pictures back is gone: the reset clears alone.
    user->reset();
    EXPECT_EQ(user->score, 0);
    EXPECT_EQ(user->id, -1);
}

TEST_F(ModelFixture, TextsByPositionAndAchievementsById) {
    for (const char* text : {"", "Hi!", "Bye"}) {
        ResourceVO entry;
        entry.value = text;
        model().texts.push_back(entry);
    }
    ResourceVO achievement;
    achievement.id = 21;
    achievement.value = "CgkI_score";
    model().achivments.push_back(achievement);

    // An empty text at a valid position comes back as it is; only a position past the end throws,
    // here 3 with three texts.
    EXPECT_EQ(model().getText(0), "");
    EXPECT_EQ(model().getText(2), "Bye");
    EXPECT_THROW(model().getText(3), std::out_of_range);
    // Looked up by id: 21 is found although the table holds one entry, and an unknown id gives no
    // value.
    EXPECT_EQ(model().getAchievment(21), "CgkI_score");
    EXPECT_EQ(model().getAchievment(1), std::nullopt);
}

struct ProgressCase {
    int score;
    int remain;
    int levelScore;
    double percent;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const ProgressCase& c, std::ostream* out) {
    *out << "score " << c.score;
}

class ToNextLevel : public ModelFixture, public ::testing::WithParamInterface<ProgressCase> {};

// The level is the position of the first threshold not below the score, and percent is the share
// of the span already covered. Score 300 lies between 100 and 500: 200 remain and (300 - 100) /
// (500 - 100) is 0.5. Past the table the next multiple of ten thousand serves, so 20000 aims at
// 30000 with 0 covered. Score 0 sits on the first threshold and gives zeros.
TEST_P(ToNextLevel, MeasuresTheWayToTheNextThreshold) {
    setLevels({0, 100, 500, 1500});
    user().update({{"score", GetParam().score}});
    const LevelProgress progress = model().toNextLevel();
    EXPECT_EQ(progress.remain, GetParam().remain);
    EXPECT_EQ(progress.levelScore, GetParam().levelScore);
    EXPECT_DOUBLE_EQ(progress.percent, GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToNextLevel,
                         ::testing::Values(ProgressCase{300, 200, 500, 0.5},
                                           ProgressCase{20000, 10000, 30000, 0},
                                           ProgressCase{1000, 500, 1500, 0.5},
                                           ProgressCase{0, 0, 0, 0}));

TEST_F(ModelFixture, ToNextLevelOfAnEmptyLevelSpanIsZero) {
    setLevels({0, 100, 100});
    // Set by hand: update() would place a score of 100 at level 1, the first threshold not below
    // it. Level 2 spans 100 to 100, and dividing 0 by that span as doubles would give NaN, which
    // does not equal 0.
    user().score = 100;
    user().level = 2;
    EXPECT_EQ(model().toNextLevel().percent, 0);
}

struct BackCase {
    const char* name;
    std::string path;
    // Sections to go back to, the last one on top.
    std::vector<std::string> stack;
    Moves moves;
    std::vector<std::string> events;
    bool defaultPrevented;
    std::vector<std::string> stackAfter;
};

void PrintTo(const BackCase& c, std::ostream* out) {
    *out << c.name;
}

class BackKey : public ModelFixture, public ::testing::WithParamInterface<BackCase> {};

// BACK raises GO_BACK first, then takes the top section off the stack and goes there, or goes home
// when the stack is empty. No move happens when the top is the section on screen, at home with an
// empty stack or on the login screen. Home and login also raise POPUP_EXIT, and login alone leaves
// the default action in place, with the stack untouched.
TEST_P(BackKey, RaisesGoBackThenNavigatesAtMostOnce) {
    const BackCase& c = GetParam();
    navigator.path = c.path;
    CORE::backSection = c.stack;
    bus.watch(ZulmoEvent::GO_BACK);
    bus.watch(ZulmoEvent::POPUP_EXIT);
    // GO_BACK comes before any navigation.
    CentralEventSystem::singleton().addListener(
        ZulmoEvent::GO_BACK, [this](rt::Event&) { EXPECT_TRUE(navigator.moves.empty()); });

    rt::KeyboardEvent down(rt::KeyboardEvent::KEY_DOWN, rt::KeyboardEvent::BACK);
    model().onKeyDown(down);
    EXPECT_EQ(navigator.moves, c.moves);
    EXPECT_EQ(bus.types(), c.events);
    EXPECT_EQ(down.isDefaultPrevented(), c.defaultPrevented);
    EXPECT_EQ(CORE::backSection, c.stackAfter);

    // Releasing BACK prevents the default in each case, login included, where the press did not.
    rt::KeyboardEvent up(rt::KeyboardEvent::KEY_UP, rt::KeyboardEvent::BACK);
    model().onKeyUp(up);
    EXPECT_TRUE(up.isDefaultPrevented());
}

const std::string kGoBack = ZulmoEvent::GO_BACK;
const std::string kExit = ZulmoEvent::POPUP_EXIT;

INSTANTIATE_TEST_SUITE_P(
    Table, BackKey,
    ::testing::Values(
        BackCase{
            "topPlayersFromHome", "topplayers", {"home"}, {{"home", "right"}}, {kGoBack}, true, {}},
        BackCase{"homeWithEmptyStack", "home", {}, {}, {kGoBack, kExit}, true, {}},
        BackCase{"loginLeavesTheDefault", "login", {"home"}, {}, {kGoBack, kExit}, false, {"home"}},
        BackCase{"topEqualsTheSectionOnScreen",
                 "profile",
                 {"home", "profile"},
                 {},
                 {kGoBack},
                 true,
                 {"home", "profile"}},
        BackCase{"emptyStackAwayFromHome", "profile", {}, {{"home", "right"}}, {kGoBack}, true, {}},
        BackCase{"homeWithAStack",
                 "home",
                 {"profile"},
                 {{"profile", "right"}},
                 {kGoBack, kExit},
                 true,
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelFixture, OtherKeysAreLeftAlone) {
    bus.watch(ZulmoEvent::GO_BACK);
    // BACK would go home from here, so silence shows that the key itself is ignored.
    navigator.path = "profile";
    rt::KeyboardEvent down(rt::KeyboardEvent::KEY_DOWN, rt::KeyboardEvent::ESCAPE);
    model().onKeyDown(down);
    EXPECT_TRUE(bus.entries.empty());
    EXPECT_FALSE(down.isDefaultPrevented());
}

TEST_F(ModelFixture, NetworkLossSignsOutOnAnyScreen) {
    navigator.path = "profile";
    bus.watch(ZulmoEvent::EXIT_GAME);
    user().userLoggedIn = true;
    // The sign-out runs inside this call; only the move to the login screen waits a second.
    network.setNetwork(false);
    EXPECT_TRUE(user().userLogOut);
    EXPECT_FALSE(user().userLoggedIn);
    EXPECT_EQ(bus.count(ZulmoEvent::EXIT_GAME), 1);
    rt::Clock::main().advanceBy(1000);
    EXPECT_EQ(navigator.moves, (Moves{{"login", "right"}}));

    network.setNetwork(true);  // coming back does nothing
    EXPECT_EQ(bus.count(ZulmoEvent::EXIT_GAME), 1);
}

TEST_F(ModelFixture, AvatarPicturesLoadWithTheGameImages) {
    MainModel::avatars.emplace_back(json{{"id", 1}, {"name", "Ball"}, {"image", "Ball.png"}});
    MainModel::loadGameImages();
    ASSERT_TRUE(MainModel::avatars[0].bitmap);
    EXPECT_EQ(MainModel::avatars[0].bitmap->source(), "storage/images/Ball.png");
}

}  // namespace
}  // namespace model_test
