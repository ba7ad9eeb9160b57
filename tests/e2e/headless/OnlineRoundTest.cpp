// Whole online rounds against the real development server, five times faster than real time:
// one player joins a running round, a second one waits for the next round and plays it from
// question 1, and both end in that round's final list with the points the server computed.

#include <fmt/core.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "e2e/support/ApiClient.h"
#include "e2e/support/E2eTest.h"
#include "e2e/support/QuestionBankFile.h"
#include "support/Golden.h"

namespace e2e {
namespace {

constexpr int kScale = 5;
/// Game seconds of a round on the server's clock.
constexpr int kRoundSeconds = 120;

struct RoundRow {
    std::string name;
    int position = 0;
    int score = 0;
    int correct = 0;
};

class OnlineRoundTest : public E2eTest {
  protected:
    OnlineRoundTest() {
        timeScale_ = kScale;
        questions_ = writeQuestionBank(folder_ / "questions.json");
    }

    void SetUp() override {
        E2eTest::SetUp();
        // The faster server starts a round as it comes up.
        serverStarted_ = std::chrono::steady_clock::now();
    }

    /// Game seconds into the current round, by the server's clock.
    double roundPhase() const {
        const std::chrono::duration<double> real =
            std::chrono::steady_clock::now() - serverStarted_;
        return std::fmod(real.count() * kScale, kRoundSeconds);
    }
    void waitForPhase(double phase) const {
        while (roundPhase() < phase) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    /// A signed-in guest of the test's own with a store folder of its own.
    GameOptions player(const std::string& name, const std::string& password) {
        const SeededGuest guest = ApiClient(server_->httpPort()).seedGuest(password, name);
        server_->setAvatar(guest.username, 0);
        GameOptions options{.timeout = 150s, .store = folder_ / ("store-" + password)};
        storeItem("user-type", "guest", options.store);
        storeItem("username-guest", guest.username, options.store);
        storeItem("password-guest", guest.password, options.store);
        return options;
    }

    /// The final ranking of the last settled round, from the server's database.
    std::vector<RoundRow> lastRoundResults() const {
        std::vector<RoundRow> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((folder_ / "server.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(db,
                               "SELECT u.name, r.position, r.score, r.correct_answers FROM "
                               "round_results r JOIN users u ON u.id = r.id_user WHERE r.id_round "
                               "= (SELECT max(id_round) FROM round_results) ORDER BY r.position",
                               -1, &q, nullptr);
            while (q && sqlite3_step(q) == SQLITE_ROW) {
                rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                                sqlite3_column_int(q, 1), sqlite3_column_int(q, 2),
                                sqlite3_column_int(q, 3)});
            }
            sqlite3_finalize(q);
        }
        sqlite3_close(db);
        return rows;
    }

    /// The first question number the player answered in the first round, and how many.
    std::pair<int, int> joinedRound(const std::string& name) const {
        std::pair<int, int> found{0, 0};
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((folder_ / "server.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(db,
                               "SELECT min(a.number), count(*) FROM answers a JOIN users u ON "
                               "u.id = a.id_user WHERE u.name = ? AND a.id_round = (SELECT "
                               "min(id_round) FROM answers)",
                               -1, &q, nullptr);
            sqlite3_bind_text(q, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            if (q && sqlite3_step(q) == SQLITE_ROW) {
                found = {sqlite3_column_int(q, 0), sqlite3_column_int(q, 1)};
            }
            sqlite3_finalize(q);
        }
        sqlite3_close(db);
        return found;
    }

    /// Screens with the round's own figures may differ in a few digits from run to run: their
    /// goldens' data files allow for it.
    testing::AssertionResult looksLikeGolden(const std::string& shot, const std::string& name) {
        rt::Ref<rt::BitmapData> frame = loadShot(shot);
        if (!frame) {
            return testing::AssertionFailure() << "no " << shot;
        }
        return matchesGolden(*frame, name);
    }

    std::chrono::steady_clock::time_point serverStarted_;
};

/// One question: the level on the chooser, then the last answer as soon as it can be pressed.
std::string playQuestion(int level, bool shots = false) {
    const std::string button = fmt::format("@btLevel{}Up", level);
    return fmt::format(
        "await {0} 130000\n"
        "{1}"
        "tap {0}\n"
        "await @btAnswerDown 15000\n"
        "{2}"
        "tap @btAnswerDown\n",
        button, shots ? "shot chooser.png\ntexts\n" : "", shots ? "shot question.png\n" : "");
}

TEST_F(OnlineRoundTest, AJoinerAndAPlayerFromQuestionOneEndInTheFinalListWithTheServersPoints) {
    // The joiner comes in while the first round runs, answers once, sees that round's final
    // list (its statistics pop-up), then plays the whole next round at level 2.
    std::string joiner = "await home 60000\nwait 1000\ntap 160 150\nawait quiz 20000\n" +
                         playQuestion(2) + "await @popupBtnOk 130000\ntap @popupBtnOk\n";
    for (int n = 0; n < 5; ++n) {
        joiner += playQuestion(2);
    }
    joiner += "await @popupBtnOk 130000\ntap @popupBtnOk\nwait 1000\ntexts\nquit\n";
    Process& first = startGame(joiner, player("Ana Alves", "e2epass1"));

    // The second player arrives in the last forty seconds of the round, so it counts down to
    // the next one and plays it from question 1 at level 4.
    waitForPhase(78);
    std::string second =
        "await home 60000\nwait 1000\ntap 160 150\nawait quiz 20000\nwait 1000\ntexts\n" +
        playQuestion(4, true);
    for (int n = 1; n < 5; ++n) {
        second += playQuestion(4);
    }
    second += "await @popupBtnOk 130000\ntap @popupBtnOk\nwait 1000\nshot final.png\ntexts\nquit\n";
    Process& next = startGame(second, player("Ben Brito", "e2epass2"));

    ASSERT_EQ(next.wait(150s), 0) << next.output();
    ASSERT_EQ(first.wait(60s), 0) << first.output();
    const std::string& secondOutput = next.output();
    EXPECT_NE(secondOutput.find("text: NEXT ROUND\\nSTARTS IN..."), std::string::npos)
        << "the second player counted down to the next round";
    EXPECT_NE(secondOutput.find("text: QUESTION 1/5"), std::string::npos);
    const auto [firstNumber, answered] = joinedRound("Ana Alves");
    EXPECT_GT(firstNumber, 1) << "the first player joined the running round after its start";
    EXPECT_EQ(answered, 6 - firstNumber) << "an answer saved for every question from there";

    const std::vector<RoundRow> results = lastRoundResults();
    ASSERT_EQ(results.size(), 2u);
    // Every answer right and within the first 0.4 s: level x 10 each, and the winner's bonus.
    EXPECT_EQ(results[0].name, "Ben Brito");
    EXPECT_EQ(results[0].correct, 5);
    EXPECT_EQ(results[0].score, 5 * 40 + 30);
    EXPECT_EQ(results[1].name, "Ana Alves");
    EXPECT_EQ(results[1].correct, 5);
    EXPECT_EQ(results[1].score, 5 * 20);
    for (const RoundRow& row : results) {
        for (const std::string* output : {&secondOutput, &first.output()}) {
            EXPECT_NE(output->find(fmt::format("text: {}\n", row.score)), std::string::npos)
                << row.name << " " << row.score;
        }
    }

    EXPECT_TRUE(looksLikeGolden("chooser.png", "e2e/online_chooser_320x480"));
    EXPECT_TRUE(looksLikeGolden("question.png", "e2e/online_question_320x480"));
    EXPECT_TRUE(looksLikeGolden("final.png", "e2e/online_final_320x480"));
}

}  // namespace
}  // namespace e2e
