/*
 * Builds a complete game server for a test and drives it from the test's thread. Time moves only
 * when a test sets the clock, and network work happens only while the game is polled, so a test
 * alternates between the two. Log lines gather under a mutex and are read as a copy.
 */
#include "GameTestServer.h"

#include <chrono>
#include <stdexcept>

#include "GameRules.h"
#include "Schema.h"
#include "support/Poll.h"

namespace devserver::test {

// Members are built in the order the header declares them. The comma expression prepares the
// schema before the Api receives the database, and port 0 lets the system choose a free port,
// which listen returns.
GameTestServer::GameTestServer(int bots, std::int64_t pushIntervalMs)
    : bank(QuestionBank::fromFile(ZQ_SOURCE_DIR "/tools/devserver/data/questions.json")),
      db(dir.file("game.db").string()),
      clock(rules::roundStartMs(kFirstRound) - 1000),
      api((prepareSchema(db), db), bank, clock, PasswordCost::minimal()),
      game(context, clock, db, api, {.bots = bots, .countPushIntervalMs = pushIntervalMs},
           [this](const std::string& line) {
               std::lock_guard lock(logMutex_);
               log_.push_back(line);
           }),
      port(game.listen("127.0.0.1", 0)),
      countPushIntervalMs(pushIntervalMs) {}

std::string GameTestServer::url(const std::string& app) const {
    return "rtmp://127.0.0.1:" + std::to_string(port) + "/" + app;
}

std::int64_t GameTestServer::signedInUser() {
    const std::int64_t id = api.accounts().createGuest("pw4guest").id;
    api.accounts().startSession(id);
    return id;
}

bool GameTestServer::pollUntil(const std::function<bool()>& done, const std::function<void()>& also,
                               std::chrono::seconds bound) {
    return test_support::pollUntil(
        done,
        [&] {
            game.poll();
            if (also) {
                also();
            }
        },
        bound);
}

void GameTestServer::setTime(std::int64_t ms) {
    // The clock moves first, so the poll already sees the new time.
    clock.set(ms);
    game.poll();
}

std::vector<std::string> GameTestServer::logLines() {
    std::lock_guard lock(logMutex_);
    return log_;
}

// All parts must occur in the same line, in whatever order.
bool GameTestServer::logged(std::initializer_list<std::string> parts) {
    for (const std::string& line : logLines()) {
        bool all = true;
        for (const std::string& part : parts) {
            all = all && line.find(part) != std::string::npos;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

}  // namespace devserver::test
