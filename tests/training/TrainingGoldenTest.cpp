// How the offline modes' screens look on a small, a tall and a large phone over the game's
// background: the player-count screen, the names screen with typed names, the pass-the-device
// chooser with the current player in green and the warm-up chooser with its figures.

#include <fmt/format.h>

#include "support/Golden.h"
#include "support/Screen.h"
#include "support/ScreenStart.h"
#include "training/TrainingFixture.h"
#include "view/game/playpass/PlayAndPass.h"
#include "view/game/playpass/QuizUsersNames.h"
#include "view/game/warmup/WarmUp.h"

namespace training_test {
namespace {

using test_support::Screen;

class TrainingGoldenTest : public TrainingFixture, public testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        startOn(GetParam().width, GetParam().height);
        test_support::addBackground(host().stage());
    }
    void expectGolden(const std::string& name) {
        EXPECT_MATCHES_GOLDEN(
            *renderStage(host().stage()),
            fmt::format("training/{}_{}x{}", name, GetParam().width, GetParam().height));
    }
    /// Chooses `level` (the reply's right answer is 1), answers right as soon as the answers
    /// open, and lets the question screen end.
    void answerRight(TrainingGame& game, int level) {
        game.questionDificultySet(level);
        replyQuestions(level, 6, 1, 1);
        step(4850);
        pressButton(1);
        step(6150);
        step(500);
    }
    void toNames() {
        enter(GameModes::PLAY_PASS);
        step(3000);
        press(buttons().at(3));
        step(500);
    }
};

TEST_P(TrainingGoldenTest, ThePlayerCountScreen) {
    enter(GameModes::PLAY_PASS);
    step(3000);
    press(buttons().at(2));
    step(500);
    expectGolden("player_count");
}

TEST_P(TrainingGoldenTest, TheNamesScreenWithTypedNames) {
    toNames();
    QuizUsersNames& names = *mode<PlayAndPass>().usersNames();
    press(*names.fields()[0]);
    host().type("Ann");
    press(*names.fields()[1]);
    host().type("Bob");
    // A press on the title takes the focus away, so no caret shows.
    tapDevice(canvas().w() / 2.0, (TopBar::height() + 40) * Device::f);
    step(500);
    expectGolden("names");
}

TEST_P(TrainingGoldenTest, ThePassTheDeviceChooserWithTheCurrentPlayerInGreen) {
    enter(GameModes::PLAY_PASS);
    step(3000);
    PlayAndPass& game = mode<PlayAndPass>();
    game.usersNamesDefined({"Ann", "Bob", "Cid"});
    answerRight(game, 3);
    // Ann leads with her 30 points; Bob, whose turn it is, stands second in green.
    expectGolden("pass_chooser");
}

TEST_P(TrainingGoldenTest, TheWarmUpChooserWithItsFigures) {
    enter(GameModes::WARM_UP);
    step(3000);
    WarmUp& game = mode<WarmUp>();
    answerRight(game, 4);
    game.questionDificultySet(4);
    step(11000);
    // One right answer of two: the last answer 0, the total 40 and 1/2 in green.
    expectGolden("warmup_chooser");
}

INSTANTIATE_TEST_SUITE_P(Screens, TrainingGoldenTest,
                         testing::Values(Screen{320, 480}, Screen{720, 1280}, Screen{1080, 1920},
                                         Screen{1536, 2048}),
                         test_support::ScreenName);

}  // namespace
}  // namespace training_test
