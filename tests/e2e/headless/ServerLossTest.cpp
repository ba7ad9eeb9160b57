#include <fmt/core.h>

#include "e2e/support/E2eTest.h"
#include "e2e/support/Screens.h"

namespace e2e {
namespace {

using ServerLossTest = E2eTest;

TEST_F(ServerLossTest, AtHomeTheLinkTriesAgainThenGivesUpToTheSignInScreen) {
    // Real time: the server goes away from outside the game, at a moment the script cannot
    // know in game time. The texts are sampled every half second while the link tries again.
    std::string samples;
    for (int i = 0; i < 8; ++i) {
        samples += "wait 500\ntexts\n";
    }
    Process& game = startGame(fmt::format("await login 20000\n"
                                          "tap @LoginPlayGuest\n"
                                          "await home 20000\n"
                                          "section\n"
                                          "{}"
                                          "await login 15000\n"
                                          "texts\n"
                                          "section\n"
                                          "quit\n",
                                          samples),
                              {.fastClock = false});
    ASSERT_TRUE(game.waitForLine("section: home", 60s));
    ASSERT_TRUE(server_->stop());
    ASSERT_EQ(game.wait(60s), 0);

    const std::string& output = game.output();
    std::size_t home = output.find("section: home");
    std::size_t disconnected =
        output.find("text: You have been disconnected, attempting to reconnect!", home);
    EXPECT_NE(disconnected, std::string::npos) << "text 8 while the link tries again";
    std::size_t lost = output.find("text: Server connection was lost!", home);
    EXPECT_NE(lost, std::string::npos) << "text 7 once the tries are used up";
    EXPECT_LT(disconnected, lost);
    EXPECT_NE(output.find("section: login", lost), std::string::npos);
}

}  // namespace
}  // namespace e2e
