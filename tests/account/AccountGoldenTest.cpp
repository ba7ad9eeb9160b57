// How the account and friends screens look on a small, a tall and a large phone, over the
// game's background.

#include <fmt/format.h>

#include "account/AccountFixture.h"
#include "controllers/FacebookController.h"
#include "support/Golden.h"
#include "support/Screen.h"
#include "support/ScreenStart.h"

namespace account_test {
namespace {

using test_support::Screen;

// Runs each screen test once per screen size and compares the rendered stage with a stored image.
// What the images depend on, such as the avatar, the online count and the clock, is fixed in
// SetUp.
class AccountGoldenTest : public AccountFixture, public testing::WithParamInterface<Screen> {
  protected:
    // Replaces the fixture's 320 by 480 start with the size under test. The avatar is set before a
    // test opens a screen, because the username screen draws a picture only if the user has one.
    void SetUp() override {
        startOn(GetParam().width, GetParam().height);
        test_support::addBackground(stage());
        user().picBig = rt::make<rt::PictureView>();
        user().picBig->load(rt::Package::path("storage/images/Avatar03.png"), rt::PictureScale::FIT,
                            60 * Device::f, 60 * Device::f);
        MainModel::loadGameImages();
        Game::onlinePlayers = 128;
        step(100);
    }

    void expectGolden(const std::string& name) {
        // The size is part of the name, as in account/username_idle_320x480, so each screen has
        // its own image.
        EXPECT_MATCHES_GOLDEN(
            *renderStage(stage()),
            fmt::format("account/{}_{}x{}", name, GetParam().width, GetParam().height));
    }
};

TEST_P(AccountGoldenTest, UsernameIdle) {
    go("username");
    expectGolden("username_idle");
}

TEST_P(AccountGoldenTest, UsernameEditing) {
    go("username");
    screen<UsernameSection>().edit();
    // Steps the clock so that the focus edit() defers has been applied before rendering.
    step(600);
    expectGolden("username_editing");
}

TEST_P(AccountGoldenTest, RegistrationForm) {
    go("register");
    step(600);
    expectGolden("register");
}

TEST_P(AccountGoldenTest, SettingsEditing) {
    go("settings");
    screen<SettingsSection>().edit();
    step(600);
    expectGolden("settings_editing");
}

TEST_P(AccountGoldenTest, FriendsFrameWithTheSocialList) {
    go("facebook");
    // Stands in for the social sign-in, which must come before the friends answer. The names mix
    // upper and lower case to show the case-blind order.
    MainModel::instance().facebook->loginResult.dispatch(nlohmann::json{{"id", "99"}});
    sdk.answerFriends(R"({"data":[{"name":"bob Marley","id":"11"},{"name":"Alice Lima","id":"12"},)"
                      R"({"name":"carol Dias","id":"13"}]})");
    step(1000);
    expectGolden("facebook");
}

TEST_P(AccountGoldenTest, ContactsFrameWaiting) {
    go("friends");
    // Well short of the 7 seconds after which this tab gives up, so the wait is still on screen.
    step(1000);
    expectGolden("friends");
}

INSTANTIATE_TEST_SUITE_P(Screens, AccountGoldenTest,
                         testing::Values(Screen{320, 480}, Screen{720, 1280}, Screen{1080, 1920},
                                         Screen{1536, 2048}),
                         test_support::ScreenName);

}  // namespace
}  // namespace account_test
