#include <fmt/core.h>

#include "e2e/support/E2eTest.h"
#include "e2e/support/Screens.h"

namespace e2e {
namespace {

// At 320 x 480: the carousel's band runs from y 75 to 225; a drag across it moves the
// selection, a tap on the middle starts the selected game.
constexpr double kBandY = 150;
constexpr double kCentreX = 160;
// The names screen's fields: the top bar (45), 14, the title (121), 14, then strips 48 high
// and 6 apart whose fields start 10 below their tops and are 28 high.
constexpr double kFirstNameY = 218;
constexpr double kSecondNameY = 272;

std::string signInAndPick(bool toTheRight) {
    const double from = toTheRight ? 100 : 220;
    const double to = toTheRight ? 220 : 100;
    return fmt::format(
        "await login 20000\n"
        "wait 1000\n"
        "tap {0} {1}\n"
        "await home 20000\n"
        "wait 1500\n"
        "press {2} {4}\n"
        "wait 50\n"
        "release {3} {4}\n"
        "wait 1000\n"
        "tap {5} {4}\n"
        "await quiz 5000\n"
        // The count-down of 3 seconds.
        "wait 3500\n",
        kSmall.guest.x, kSmall.guest.y, from, to, kBandY, kCentreX);
}

/// A question turn: the level, the fetch when one is due, the answer once the answers can be
/// pressed (4.8 s after the question showed), the end of the question screen (11 s after).
/// The waits leave the fetch up to 0.9 s.
std::string turn(int level) {
    return fmt::format(
        "tap @btLevel{}Up\n"
        "wait 5900\n"
        "tap @btAnswerDown\n"
        "wait 6000\n",
        level);
}

using OfflineGamesTest = E2eTest;

TEST_F(OfflineGamesTest, AWarmUpOfFourTurnsAtTwoLevelsAsksTheServerOncePerLevel) {
    std::string script = signInAndPick(false);
    script += "texts\n";
    script += turn(2) + turn(2) + turn(5) + turn(2);
    script += "texts\nshot warmup.png\nkey back\nawait home 5000\nsection\nquit\n";
    ASSERT_EQ(playGame(script, {.timeout = 120s}), 0) << gameOutput();

    const std::string& output = gameOutput();
    EXPECT_EQ(countLines(output, {"API Call: getTrainingQuestion"}), 2);
    EXPECT_EQ(countLines(server_->log(), {"action=getTrainingQuestion", "level=2", "-> 1"}), 1);
    EXPECT_EQ(countLines(server_->log(), {"action=getTrainingQuestion", "level=5", "-> 1"}), 1);
    EXPECT_NE(output.find("text: QUESTION 1\n"), std::string::npos);
    EXPECT_NE(output.find("text: QUESTION 5\n"), std::string::npos);
    EXPECT_NE(output.find("text: 0/0\n"), std::string::npos);
    EXPECT_EQ(countLines(output, {"text: ", "/4"}), 1);
    EXPECT_EQ(linesStartingWith(output, "section: "), std::vector<std::string>{"home"});
}

TEST_F(OfflineGamesTest, TwoNamedPlayersPassTheDeviceThroughFiveRoundsToTheFinalList) {
    std::string script = signInAndPick(true);
    script += fmt::format(
        "tap @warmupNextDown\n"
        "wait 600\n"
        "tap {0} {1}\n"
        "type Ann\n"
        "tap {0} {2}\n"
        "type Bob\n"
        "tap @btPlayBlue\n"
        "wait 600\n"
        "texts\n",
        kCentreX, kFirstNameY, kSecondNameY);
    for (int i = 0; i < 10; ++i) {
        script += turn(1);
    }
    script += "wait 1000\ntexts\nshot final.png\nwait 10000\ntexts\n";
    script += "key back\nawait home 5000\nsection\nquit\n";
    ASSERT_EQ(playGame(script, {.timeout = 180s}), 0) << gameOutput();

    const std::string& output = gameOutput();
    // Ten questions of level 1, six to a request.
    EXPECT_EQ(countLines(server_->log(), {"action=getTrainingQuestion", "level=1", "-> 1"}), 2);
    const std::size_t final = output.find("text: FINAL ROUND SCORES");
    ASSERT_NE(final, std::string::npos);
    EXPECT_NE(output.find("Ann", final), std::string::npos);
    EXPECT_NE(output.find("Bob", final), std::string::npos);
    EXPECT_NE(output.find("text: QUESTION 1\n", final), std::string::npos);
    EXPECT_EQ(linesStartingWith(output, "section: "), std::vector<std::string>{"home"});
}

}  // namespace
}  // namespace e2e
