/*
 * Plays the game twice against the same server and store folder. The first run signs in through
 * the guest button; the second has to reach the home screen from what the first one stored. Each
 * run is judged by the game's console trace, by the stored items and by the server's log.
 */
#include "e2e/support/E2eTest.h"
#include "e2e/support/Screens.h"

namespace e2e {
namespace {

class SignInTest : public E2eTest {
  protected:
    // SetUp hands this value to the server, so it is set in the constructor, which runs earlier;
    // the first run then expects "ONLINE PLAYERS 3".
    SignInTest() { bots_ = 3; }
};

TEST_F(SignInTest, ANewcomerSignsInAsAGuestAndIsSignedInByItselfNextTime) {
    ASSERT_EQ(playGame("await login 20000\n"
                       "wait 2000\n"
                       "texts\n"
                       "tap @LoginPlayGuest\n"
                       "await home 20000\n"
                       "section\n"
                       "quit\n"),
              0);
    std::string first = gameOutput();
    EXPECT_NE(first.find("text: ONLINE PLAYERS 3\n"), std::string::npos);
    std::size_t registered = first.find("API Call: newGuestUser");
    ASSERT_NE(registered, std::string::npos);
    // Searching from the registration onwards proves the order: a sign-in before it would not
    // count.
    EXPECT_NE(first.find("API Call: doLogin", registered), std::string::npos);
    EXPECT_NE(first.find("section: home"), std::string::npos);

    const std::string name = storedItem("username-guest");
    EXPECT_TRUE(name.starts_with("Guest")) << name;
    EXPECT_EQ(storedItem("password-guest").size(), 8u);
    EXPECT_EQ(storedItem("user-type"), "guest");
    EXPECT_EQ(countLines(server_->log(), {"action=doLogin", "username=" + name, "-> 1"}), 1);

    ASSERT_EQ(playGame("await home 20000\nsection\nquit\n"), 0);
    std::string second = gameOutput();
    EXPECT_EQ(second.find("API Call: newGuestUser"), std::string::npos);
    EXPECT_NE(second.find("API Call: doLogin"), std::string::npos);
    EXPECT_NE(second.find("section: home"), std::string::npos);
    // The server's log spans both runs, so one sign-in in each makes 2, while the registration
    // count stays at 1.
    EXPECT_EQ(countLines(server_->log(), {"action=doLogin", "username=" + name, "-> 1"}), 2);
    EXPECT_EQ(countLines(server_->log(), {"action=newGuestUser"}), 1);
    EXPECT_EQ(storedItem("username-guest"), name);
}

}  // namespace
}  // namespace e2e
