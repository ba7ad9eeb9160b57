#include <fmt/core.h>

#include "e2e/support/ApiClient.h"
#include "e2e/support/E2eTest.h"
#include "e2e/support/Screens.h"

namespace e2e {
namespace {

using AccountTest = E2eTest;

// The one free change from the profile's settings control; the congratulation signs out, and
// the guest button signs in to the same account, which now shows the new name.
TEST_F(AccountTest, AGuestChangesTheUserNameOnceAndSeesItAfterSigningInAgain) {
    ASSERT_EQ(playGame("await login 20000\n"
                       "tap @LoginPlayGuest\n"
                       "await home 20000\n"
                       "wait 5000\n"
                       "tap @HomeBtn02Up\n"
                       "await profile 2000\n"
                       "tap @btSettings\n"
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
                       "quit\n"),
              0);
    const std::string& out = gameOutput();
    EXPECT_EQ(countLines(out, {"text: Are you sure?"}), 1) << out;
    EXPECT_EQ(countLines(out, {"text: Congratulations Zeca Novo!"}), 1) << out;
    EXPECT_EQ(countLines(server_->log(), {"action=purchaseUsername", "-> 1"}), 1);
    EXPECT_EQ(countLines(server_->log(), {"action=newGuestUser"}), 1);
    const std::vector<std::string> texts = linesStartingWith(out, "text: ");
    ASSERT_FALSE(texts.empty());
    // The home screen after the second sign-in shows the new name.
    const auto lastHome = std::find(texts.rbegin(), texts.rend(), "Zeca Novo");
    EXPECT_NE(lastHome, texts.rend()) << out;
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

}  // namespace
}  // namespace e2e
