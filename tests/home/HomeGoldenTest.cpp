// How the home screen looks on a small, a tall and a large phone, with a filled profile over
// the game's background.

#include <fmt/format.h>

#include "home/HomeFixture.h"
#include "support/Golden.h"
#include "support/Screen.h"
#include "support/ScreenStart.h"

namespace home_test {
namespace {

using test_support::Screen;

// Renders the home screen at five sizes and compares each picture with a golden image named after
// its size. SetUp starts the game at the parameter's size, then fills in the levels, the player's
// picture and the online count, so all of it is in place when the test enters home. The picture's
// size uses Device::f, so the start has to come first.
class HomeGoldenTest : public HomeFixture, public testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        startOn(GetParam().width, GetParam().height);
        test_support::addBackground(stage());
        // The signed-in player's score of 4520 falls between the 3000 and 6000 steps.
        for (int points : {0, 1000, 3000, 6000, 10000}) {
            MainModel::levels.emplace_back(nlohmann::json{{"id", 1}, {"points", points}});
        }
        user().picSmall = rt::make<rt::PictureView>();
        user().picSmall->load(rt::Package::path("storage/images/Avatar03.png"),
                              rt::PictureScale::FIT, 37 * Device::f, 37 * Device::f);
        Game::onlinePlayers = 128;
    }
};

TEST_P(HomeGoldenTest, AFilledProfileAfterArriving) {
    arriveHome();
    step(1500);
    EXPECT_MATCHES_GOLDEN(*renderStage(stage()),
                          fmt::format("home/home_{}x{}", GetParam().width, GetParam().height));
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeGoldenTest,
                         testing::Values(Screen{320, 480}, Screen{640, 1136}, Screen{720, 1280},
                                         Screen{1080, 1920}, Screen{1536, 2048}),
                         test_support::ScreenName);

}  // namespace
}  // namespace home_test
