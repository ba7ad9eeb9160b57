// How the profile looks on a small, a tall and a large phone: a full record after the graph's
// reveal and the rings' growth, the trophies dialog over it, the same again after leaving with
// the dialog open, and a new player's empty profile.

#include <fmt/format.h>

#include "profile/ProfileFixture.h"
#include "support/Golden.h"
#include "support/Screen.h"
#include "support/ScreenStart.h"

namespace profile_test {
namespace {

using test_support::Screen;

class ProfileGoldenTest : public ProfileFixture, public testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        startOn(GetParam().width, GetParam().height);
        test_support::addBackground(stage());
        for (int points : {0, 1000, 3000, 6000, 10000, 20000, 40000, 60000, 100000}) {
            MainModel::levels.emplace_back(nlohmann::json{{"id", 1}, {"points", points}});
        }
    }

    void givePicture(const char* file) {
        user().picBig = rt::make<rt::PictureView>();
        user().picBig->load(rt::Package::path(std::string("storage/images/") + file),
                            rt::PictureScale::FIT, 60 * Device::f, 60 * Device::f);
    }

    /// Presses the trophies button and lets the dialog fade in.
    void openTrophies() {
        const PointM& button = profile().trophiesButton();
        const double x = (button.x + button.width / 2) * Device::ratio;
        const double y = (button.y + button.height / 2) * Device::ratio;
        host().press(x, y);
        step(20);
        host().release(x, y);
        step(500);
    }

    std::string name(const char* shot) const {
        return fmt::format("profile/{}_{}x{}", shot, GetParam().width, GetParam().height);
    }
};

TEST_P(ProfileGoldenTest, AFullRecordAfterTheRevealAndTheRings) {
    fillRecord();
    givePicture("Avatar03.png");
    go("profile");
    // The rings have reached their angles by about 2.6 seconds after the entry; go has already
    // stepped 600 ms, so this reaches 3.1 seconds.
    step(2500);
    EXPECT_MATCHES_GOLDEN(*renderStage(stage()), name("profile"));
}

TEST_P(ProfileGoldenTest, TheTrophiesDialog) {
    fillRecord();
    user().trophiesGame = std::vector<int>{2, 0, 1, 0, 3, 0, 12, 0, 0, 0, 0, 0};
    givePicture("Avatar03.png");
    go("profile");
    step(2500);
    openTrophies();
    EXPECT_MATCHES_GOLDEN(*renderStage(stage()), name("trophies"));
}

// The dialog leaves with the screen: the next visit looks as the first one did.
TEST_P(ProfileGoldenTest, BackWithTheTrophiesDialogOpenThenAgain) {
    fillRecord();
    givePicture("Avatar03.png");
    go("profile");
    step(2500);
    openTrophies();
    host().key(rt::KeyboardEvent::BACK);
    step(600);
    ASSERT_EQ(CORE::getCurrentSectionPath(), "home");
    go("profile");
    step(2500);
    EXPECT_MATCHES_GOLDEN(*renderStage(stage()), name("profile"));
}

TEST_P(ProfileGoldenTest, ANewPlayersEmptyProfile) {
    user().level = 1;
    user().ranking = 0;
    // Leaves the list absent, which is a different case from a list of zeros.
    user().trophiesGame.reset();
    user().trophiesMonth.reset();
    user().scoreHistory = nullptr;
    givePicture("Avatar00.png");
    go("profile");
    step(2500);
    EXPECT_MATCHES_GOLDEN(*renderStage(stage()), name("empty"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ProfileGoldenTest,
                         testing::Values(Screen{320, 480}, Screen{720, 1280}, Screen{1080, 1920},
                                         Screen{1536, 2048}),
                         test_support::ScreenName);

}  // namespace
}  // namespace profile_test
