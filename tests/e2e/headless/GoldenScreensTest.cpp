/*
 * Compares screenshots of the sign-in and home screens with stored goldens at three stage sizes. A
 * script saves the shot, loadShot reads it back and matchesGolden checks it against the picture
 * for that size. The tests also look for a text in the output, so a wrong count or name shows up
 * apart from a drawing difference.
 */
#include "e2e/support/ApiClient.h"
#include "e2e/support/E2eTest.h"
#include "e2e/support/Screens.h"
#include "support/Golden.h"

namespace e2e {
namespace {

// Both the golden's name and the test's name end in this text, for example e2e/login_320x480, so a
// new format would need the goldens renamed.
std::string sizeName(const ScreenSpots& screen) {
    return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

class GoldenScreensTest : public E2eTest, public testing::WithParamInterface<ScreenSpots> {
  protected:
    GameOptions options() const { return {.width = GetParam().width, .height = GetParam().height}; }
};

class GoldenSignInScreenTest : public GoldenScreensTest {
  protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the number is in place by then.
    // It must agree with the ONLINE PLAYERS 3 the test expects.
    GoldenSignInScreenTest() { bots_ = 3; }
};

TEST_P(GoldenSignInScreenTest, ShowsTheServersCount) {
    ASSERT_EQ(playGame("await login 20000\nwait 2000\ntexts\nshot login.png\nquit\n", options()),
              0);
    EXPECT_NE(gameOutput().find("text: ONLINE PLAYERS 3\n"), std::string::npos);
    auto shot = loadShot("login.png");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matchesGolden(*shot, "e2e/login_" + sizeName(GetParam())));
}

class GoldenHomeScreenTest : public GoldenScreensTest {
  protected:
    /// Signs in as an account of the test's own, so that its name and picture are always the
    /// same, and shoots the home screen once the sign-in's notice (four seconds) is gone.
    std::optional<int> playToHome(GameOptions options) {
        // The script awaits home without touching the login screen, so the account must exist and
        // its name and password must be stored before playGame starts.
        SeededGuest guest = ApiClient(server_->httpPort()).seedGuest("e2epass1", "E2E Player");
        server_->setAvatar(guest.username, 0);
        storeItem("user-type", "guest");
        storeItem("username-guest", guest.username);
        storeItem("password-guest", guest.password);
        return playGame("await home 20000\nwait 6000\ntexts\nshot home.png\nquit\n", options);
    }
};

TEST_P(GoldenHomeScreenTest, ShowsTheSignedInPlayer) {
    ASSERT_EQ(playToHome(options()), 0);
    // The doubled backslash matches a backslash and an n as printed, not a real line break: the
    // name E2E Player appears as two capitalised words on one output line.
    EXPECT_NE(gameOutput().find("text: E2E\\nPLAYER\n"), std::string::npos);
    auto shot = loadShot("home.png");
    // Stops the test here when there is no shot, since the next line dereferences it.
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matchesGolden(*shot, "e2e/home_" + sizeName(GetParam())));
}

TEST_P(GoldenHomeScreenTest, ShowsTheCarouselWhenStartedAsThePlayCommandStartsIt) {
    GameOptions relative = options();
    relative.playCommandPaths = true;
    ASSERT_EQ(playToHome(relative), 0);
    auto shot = loadShot("home.png");
    ASSERT_TRUE(shot);
    // The golden is the same one the ordinary start uses, so both ways of starting must draw the
    // same home screen.
    EXPECT_TRUE(matchesGolden(*shot, "e2e/home_" + sizeName(GetParam())));
}

// Each derived fixture needs its own instantiation, as GoogleTest does not pass one on from
// GoldenScreensTest.
INSTANTIATE_TEST_SUITE_P(Sizes, GoldenSignInScreenTest, testing::Values(kSmall, kLarge, kTablet),
                         [](const auto& info) { return "s" + sizeName(info.param); });
INSTANTIATE_TEST_SUITE_P(Sizes, GoldenHomeScreenTest, testing::Values(kSmall, kLarge, kTablet),
                         [](const auto& info) { return "s" + sizeName(info.param); });

}  // namespace
}  // namespace e2e
