// How the sign-in screen looks once built, over the background picture, on a small and a tall
// screen.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "LoginFixture.h"
#include "controllers/FilesController.h"
#include "runtime/image/PictureView.h"
#include "support/Golden.h"
#include "support/Screen.h"

namespace login_test {
namespace {

using test_support::Screen;

// Shows the sign-in screen with the real widgets at the size given by the test parameter, then
// compares the rendered stage with a stored picture. startOnScreen() must run first, because
// expectLooksLike() renders whatever the stage holds at that moment.
class LoginGoldenTest : public LoginFixture, public testing::WithParamInterface<Screen> {
  protected:
    void startOnScreen() {
        // Comes before start(), which already builds the sign-in screen and its texts.
        loadPackageFonts();
        // With realWidgets the fixture's loading and bar recorders stay null, so tests here must
        // not read them.
        start({.width = GetParam().width, .height = GetParam().height, .realWidgets = true});
        rt::Stage& stage = host().stage();
        auto background = rt::make<rt::PictureView>();
        background->setSmoothing(true);
        background->load(rt::Package::path(FilesController::getImagePath("background.png")),
                         rt::PictureScale::COVER, stage.stageWidth(), stage.stageHeight());
        CORE::addObjectToLevel(background, CORE::LEVEL_1, "back");
        // Steps past the slide; a picture taken earlier would catch the screen still moving.
        settle();
    }
    void expectLooksLike(const std::string& scene) {
        // The scene "screen" at 320 by 480 is compared under "login/screen_320x480".
        EXPECT_MATCHES_GOLDEN(
            *renderStage(host().stage()),
            fmt::format("login/{}_{}x{}", scene, GetParam().width, GetParam().height));
    }
};

TEST_P(LoginGoldenTest, TheScreenWithThePlayersOnline) {
    startOnScreen();
    // Dispatched directly, so the count is the same in every run and needs no open link.
    link().onlinePlayersUpdatedSignal.dispatch(1284);
    expectLooksLike("screen");
}

INSTANTIATE_TEST_SUITE_P(Screens, LoginGoldenTest,
                         testing::Values(Screen{320, 480}, Screen{720, 1280}, Screen{1080, 1920},
                                         Screen{1536, 2048}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace login_test
