#pragma once
// A game server on a free loopback port with a fresh database in a temporary folder and a
// manual clock that starts a second before a round. The test polls it on its own thread; its
// log lines are kept for the tests to read.

#include <asio/io_context.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Api.h"
#include "Database.h"
#include "GameServer.h"
#include "ManualClock.h"
#include "QuestionBank.h"
#include "support/TempDir.h"

namespace devserver::test {

/// The round the clock reaches a second after the server starts.
inline constexpr std::int64_t kFirstRound = 14'254'200;

class GameTestServer {
  public:
    /// Real time that a loopback exchange gets before a test gives up on it.
    static constexpr std::chrono::seconds kPollBound{10};

    /// Count pushes wait a millisecond unless a test asks for more.
    explicit GameTestServer(int bots = 0, std::int64_t pushIntervalMs = 1);

    std::string url(const std::string& app = "zulmo") const;
    /// A new guest signed in over the API now; returns its id.
    std::int64_t signedInUser();

    /// Polls the server (and `also`) until `done` holds, for at most `bound` of real time.
    bool pollUntil(const std::function<bool()>& done, const std::function<void()>& also = {},
                   std::chrono::seconds bound = kPollBound);
    /// Sets the clock and lets the server act on it.
    void setTime(std::int64_t ms);
    /// Lets the count pushes held back for the push interval go out.
    void pushCounts() { setTime(clock.nowMs() + countPushIntervalMs); }
    std::vector<std::string> logLines();
    /// Whether a log line holds all of the parts.
    bool logged(std::initializer_list<std::string> parts);

    test_support::TempDir dir{"gameserver"};
    QuestionBank bank;
    Database db;
    ManualClock clock;
    Api api;
    asio::io_context context;
    GameServer game;
    std::uint16_t port = 0;
    std::int64_t countPushIntervalMs;

  private:
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace devserver::test
