#include <fmt/core.h>

#include <algorithm>

#include "e2e/support/E2eTest.h"
#include "e2e/support/QuestionBankFile.h"
#include "e2e/support/Screens.h"
#include "support/Golden.h"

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

/// A question turn: the level, the fetch when one is due, the right answer as soon as the
/// answers can be pressed (4.8 s after the question showed, so it earns the level's whole
/// points), the end of the question screen (11 s after).
std::string turn(int level) {
    return fmt::format(
        "tap @btLevel{}Up\n"
        "await @btAnswerDown 10000\n"
        "tap @btAnswerDown\n"
        "wait 6500\n",
        level);
}

/// A turn at level 1 whose question runs out unanswered. The wait leaves the fetch up to 0.9 s.
const std::string kTimedOutTurn = "tap @btLevel1Up\nwait 11900\n";

/// The texts of the list rows that follow `from` in the output: a name and the score after it.
std::vector<std::pair<std::string, std::string>> rowsAfter(const std::string& output,
                                                           std::size_t from,
                                                           const std::vector<std::string>& names) {
    std::vector<std::pair<std::size_t, std::pair<std::string, std::string>>> found;
    for (const std::string& name : names) {
        const std::string line = "text: " + name + "\n";
        const std::size_t at = output.find(line, from);
        if (at == std::string::npos) {
            continue;
        }
        const std::size_t next = at + line.size();
        std::string score;
        if (output.compare(next, 6, "text: ") == 0) {
            score = output.substr(next + 6, output.find('\n', next) - next - 6);
        }
        found.push_back({at, {name, score}});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& entry : found) {
        rows.push_back(entry.second);
    }
    return rows;
}

class OfflineGamesTest : public E2eTest {
  protected:
    OfflineGamesTest() { questions_ = writeQuestionBank(folder_ / "questions.json"); }
};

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
    const std::size_t fifth = output.find("text: QUESTION 5\n");
    ASSERT_NE(fifth, std::string::npos);
    EXPECT_NE(output.find("text: 0/0\n"), std::string::npos);
    EXPECT_EQ(countLines(output, {"text: ", "/4"}), 1);
    // Four right answers at their levels' whole points: 20, 20, 50 and 20.
    EXPECT_NE(output.rfind("text: 20\ntext: 110\ntext: 4/4\n", fifth), std::string::npos) << output;
    EXPECT_EQ(linesStartingWith(output, "section: "), std::vector<std::string>{"home"});
    auto shot = loadShot("warmup.png");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matchesGolden(*shot, "e2e/warmup_chooser_320x480"));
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
    // Ann lets her questions run out; Bob answers his right.
    for (int i = 0; i < 5; ++i) {
        script += kTimedOutTurn + turn(1);
    }
    script += "wait 1000\ntexts\nshot final.png\nwait 10000\ntexts\n";
    script += "key back\nawait home 5000\nsection\nquit\n";
    ASSERT_EQ(playGame(script, {.timeout = 180s}), 0) << gameOutput();

    const std::string& output = gameOutput();
    // Ten questions of level 1, six to a request.
    EXPECT_EQ(countLines(server_->log(), {"action=getTrainingQuestion", "level=1", "-> 1"}), 2);
    const std::size_t final = output.find("text: FINAL ROUND SCORES");
    ASSERT_NE(final, std::string::npos);
    // By score, the second entered first: five times level 1's 10 points.
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(rowsAfter(output, final, {"Ann", "Bob"}),
              (std::vector<Row>{{"Bob", "50"}, {"Ann", "0"}}))
        << output;
    EXPECT_NE(output.find("text: QUESTION 1\n", final), std::string::npos);
    EXPECT_EQ(linesStartingWith(output, "section: "), std::vector<std::string>{"home"});
    auto shot = loadShot("final.png");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matchesGolden(*shot, "e2e/pass_final_320x480"));
}

}  // namespace
}  // namespace e2e
