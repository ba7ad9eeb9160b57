#include <fmt/core.h>

#include <algorithm>
#include <cctype>

#include "e2e/support/ApiClient.h"
#include "e2e/support/E2eTest.h"
#include "e2e/support/Screens.h"

namespace e2e {
namespace {

using AccountTest = E2eTest;

// The one free change from the profile's settings control; the congratulation signs out, and
// the guest button signs in to the same account, which now shows the new name.
TEST_F(AccountTest, AGuestChangesTheUserNameOnceAndSeesItAfterSigningInAgain) {
    // The settings control's press area is a plain rectangle over its art, so it has no
    // region name to press it by.
    ASSERT_EQ(playGame(fmt::format("await login 20000\n"
                                   "tap @LoginPlayGuest\n"
                                   "await home 20000\n"
                                   "wait 5000\n"
                                   "tap @HomeBtn02Up\n"
                                   "await profile 2000\n"
                                   "wait 3000\n"
                                   "tap {} {}\n"
                                   "await username 2000\n"
                                   "tap @btEditOn\n"
                                   "wait 100\n"
                                   "type Zeca Novo\n"
                                   "tap @btSaveDown\n"
                                   "wait 500\n"
                                   "texts\n"
                                   "tap @popupBtnOk\n"
                                   "wait 2000\n"
                                   "texts\n"
                                   "tap @popupBtnOk\n"
                                   "await login 3000\n"
                                   "tap @LoginPlayGuest\n"
                                   "await home 20000\n"
                                   "wait 1000\n"
                                   "texts\n"
                                   "quit\n",
                                   kSmallSettings.x, kSmallSettings.y)),
              0);
    const std::string& out = gameOutput();
    EXPECT_EQ(countLines(out, {"text: Are you sure?"}), 1) << out;
    EXPECT_EQ(countLines(out, {"text: Congratulations Zeca Novo!"}), 1) << out;
    EXPECT_EQ(countLines(server_->log(), {"action=purchaseUsername", "-> 1"}), 1);
    EXPECT_EQ(countLines(server_->log(), {"action=newGuestUser"}), 1);
    // What the home screen shows after the second sign-in.
    const std::size_t secondSignIn = out.rfind("API Call: doLogin");
    ASSERT_NE(secondSignIn, std::string::npos);
    const std::string home = out.substr(secondSignIn);
    // The profile strip shows the name in capitals, a word a line.
    EXPECT_EQ(countLines(home, {"text: ZECA\\nNOVO"}), 1) << home;
    EXPECT_EQ(home.find("text: " + storedItem("username-guest") + "\n"), std::string::npos) << home;
    EXPECT_EQ(countLines(out, {"API Call: doLogin"}), 2);
}

TEST_F(AccountTest, ARegistrationByPathCreatesAnAccountThatCanSignIn) {
    const std::vector<std::string> typed = {"Rita Campos", "ritacampos", "rita@example.com",
                                            "segredo9", "segredo9"};
    std::string script = "await login 20000\ngoto register\nawait register 2000\n";
    for (std::size_t i = 0; i < typed.size(); ++i) {
        script += fmt::format("tap {} {}\nwait 50\ntype {}\n", kSmallRegistFields[i].x,
                              kSmallRegistFields[i].y, typed[i]);
    }
    script += fmt::format("tap {} {}\nwait 2000\nsection\nawait login 3000\nquit\n", kSmallRegist.x,
                          kSmallRegist.y);
    ASSERT_EQ(playGame(script), 0);
    EXPECT_EQ(countLines(server_->log(), {"action=newUser", "-> 1"}), 1) << server_->log();

    ApiClient api(server_->httpPort());
    const nlohmann::json login = api.post({{"action", "doLogin"},
                                           {"username", "ritacampos"},
                                           {"password", "segredo9"},
                                           {"device", "0"},
                                           {"version", "10001"}});
    EXPECT_GT(login.value("code", 0), 0) << login.dump();
}

// The social network does not exist here: the friends screen waits, gives up and goes home.
TEST_F(AccountTest, TheFriendsScreenGivesUpWithoutTheSocialNetworkAndReturnsHome) {
    ASSERT_EQ(playGame("await login 20000\n"
                       "tap @LoginPlayGuest\n"
                       "await home 20000\n"
                       "wait 5000\n"
                       "goto facebook\n"
                       "await facebook 2000\n"
                       "wait 8000\n"
                       "section\n"
                       "wait 1500\n"
                       "texts\n"
                       "await home 1000\n"
                       "section\n"
                       "quit\n"),
              0);
    EXPECT_EQ(linesStartingWith(gameOutput(), "section: "),
              (std::vector<std::string>{"facebook", "home"}));
    EXPECT_EQ(
        countLines(gameOutput(), {"text: We couldn't process you request, please try again..."}), 1)
        << gameOutput();
}

}  // namespace
}  // namespace e2e
