/*
 * Walks a new guest from the home grid to the profile and on through its settings to the user name
 * screen, then checks the texts the profile printed on the way.
 */
#include <fmt/core.h>

#include "e2e/support/E2eTest.h"
#include "e2e/support/Screens.h"

namespace e2e {
namespace {

using ProfileTest = E2eTest;

TEST_F(ProfileTest, TheHomeGridOpensTheProfileWhoseSettingsLeadToTheUserName) {
    ASSERT_EQ(playGame(fmt::format("await login 20000\n"
                                   "tap @LoginPlayGuest\n"
                                   "await home 20000\n"
                                   "wait 5000\n"
                                   "tap @HomeBtn02Up\n"
                                   "await profile 2000\n"
                                   "wait 3000\n"
                                   "texts\n"
                                   "tap {0} {1}\n"
                                   "await username 2000\n"
                                   "quit\n",
                                   kSmallSettings.x, kSmallSettings.y)),
              0);
    const std::string& out = gameOutput();
    // The guest is created during the play, so its name is known only afterwards, from the game's
    // store.
    const std::string name = storedItem("username-guest");
    EXPECT_NE(out.find("text: " + name + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("text: LEVEL "), std::string::npos) << out;
    // The line break right after the sign makes this the whole text, not part of a longer one.
    EXPECT_NE(out.find("text: 0%\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace e2e
