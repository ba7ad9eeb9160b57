/*
 * Plays scripts that press buttons by name instead of by coordinates, so the same text works at
 * both stage sizes. The size travels from the test parameter through options() into playGame,
 * whose exit status shows whether the script ran to its end.
 */
#include "e2e/support/E2eTest.h"
#include "e2e/support/Screens.h"

namespace e2e {
namespace {

class ButtonsByNameTest : public E2eTest, public testing::WithParamInterface<ScreenSpots> {
  protected:
    // Has to be handed to playGame in every test here; a call without it would ignore the size
    // under test.
    GameOptions options() const { return {.width = GetParam().width, .height = GetParam().height}; }
};

TEST_P(ButtonsByNameTest, AScriptSignsInAndOutByButtonNamesAtAnySize) {
    ASSERT_EQ(playGame("await login 20000\n"
                       "buttons\n"
                       "tap @LoginPlayGuest\n"
                       "await home 20000\n"
                       "tap @HomeBtn06Up\n"
                       "await login 3000\n"
                       "section\n"
                       "quit\n",
                       options()),
              0);
    // The space after the name keeps a longer name with the same beginning from matching.
    EXPECT_NE(gameOutput().find("button: LoginPlayGuest "), std::string::npos);
    EXPECT_EQ(linesStartingWith(gameOutput(), "section: "), (std::vector<std::string>{"login"}));
}

// Awaiting a button waits until a press there reaches it: the profile draws its back control
// before it slides in, while input is blocked and the control is still off the stage.
TEST_P(ButtonsByNameTest, AnAwaitedButtonTakesATapAtOnce) {
    // No wait stands between the await and the tap on @btBack, so an await that returned too early
    // would lose the press and home would not come within its 3000 ms.
    ASSERT_EQ(playGame("await login 20000\n"
                       "tap @LoginPlayGuest\n"
                       "await home 20000\n"
                       "tap @HomeBtn02Up\n"
                       "await @btBack 20000\n"
                       "tap @btBack\n"
                       "await home 3000\n"
                       "quit\n",
                       options()),
              0)
        << gameOutput();
}

// The login screen is still up, while HomeBtn06Up is pressed in the sign-out test only after home
// has arrived.
TEST_P(ButtonsByNameTest, ANameNoButtonShowsFailsTheScriptWithItsLine) {
    EXPECT_EQ(playGame("await login 20000\n"
                       "tap @HomeBtn06Up\n"
                       "quit\n",
                       options()),
              65);
}

// GoogleTest accepts only letters, digits and underscores in these names; 320 by 480 becomes
// s320x480.
INSTANTIATE_TEST_SUITE_P(Sizes, ButtonsByNameTest, testing::Values(kSmall, kLarge),
                         [](const auto& info) {
                             return "s" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace e2e
