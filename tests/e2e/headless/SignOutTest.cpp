#include "e2e/support/E2eTest.h"
#include "e2e/support/Screens.h"

namespace e2e {
namespace {

using SignOutTest = E2eTest;

TEST_F(SignOutTest, TheHomeGridSignsOutToTheSignInScreenOneSecondLater) {
    // The slide to the sign-in screen takes half a second after the one-second delay; until
    // it ends the section is still the one being left.
    ASSERT_EQ(playGame("await login 20000\n"
                       "tap @LoginPlayGuest\n"
                       "await home 20000\n"
                       "tap @HomeBtn06Up\n"
                       "wait 950\n"
                       "section\n"
                       "wait 700\n"
                       "section\n"
                       "await login 1000\n"
                       "quit\n"),
              0);
    EXPECT_EQ(linesStartingWith(gameOutput(), "section: "),
              (std::vector<std::string>{"home", "login"}));
    const std::string name = storedItem("username-guest");
    EXPECT_TRUE(name.starts_with("Guest")) << name;
    EXPECT_EQ(storedItem("password-guest").size(), 8u);
    EXPECT_EQ(storedItem("user-type"), "") << "the sign-out clears only the sign-in type";

    // No sign-in by itself now; the guest button signs in to the same account, also again
    // after a second sign-out in the same run.
    ASSERT_EQ(playGame("await login 20000\n"
                       "wait 1000\n"
                       "section\n"
                       "tap @LoginPlayGuest\n"
                       "await home 20000\n"
                       "tap @HomeBtn06Up\n"
                       "await login 3000\n"
                       "tap @LoginPlayGuest\n"
                       "await home 20000\n"
                       "section\n"
                       "quit\n"),
              0);
    EXPECT_EQ(linesStartingWith(gameOutput(), "section: "),
              (std::vector<std::string>{"login", "home"}));
    EXPECT_EQ(countLines(gameOutput(), {"API Call: newGuestUser"}), 0);
    EXPECT_EQ(countLines(gameOutput(), {"API Call: doLogin"}), 2);
    EXPECT_EQ(countLines(server_->log(), {"action=newGuestUser"}), 1);
    EXPECT_EQ(countLines(server_->log(), {"action=doLogin", "username=" + name, "-> 1"}), 3);
    EXPECT_EQ(storedItem("username-guest"), name);
}

}  // namespace
}  // namespace e2e
