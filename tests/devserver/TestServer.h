#pragma once
// A development server on a free loopback port with a fresh database in a temporary folder and
// a manual clock. Its log lines are kept for the tests to read.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Api.h"
#include "Database.h"
#include "DevServer.h"
#include "ManualClock.h"
#include "QuestionBank.h"
#include "support/TempDir.h"

namespace devserver::test {

/// 15 March 2024, 12:00:01 UTC: one second into a round.
inline constexpr std::int64_t kStartMs = 1'710'504'001'000;

std::string shippedQuestionsPath();

class TestServer {
  public:
    explicit TestServer(HttpLimits limits = {.threads = 4});
    ~TestServer();

    int port() const { return port_; }
    std::vector<std::string> logLines();

    test_support::TempDir dir{"devserver"};
    QuestionBank bank;
    Database db;
    ManualClock clock{kStartMs};
    Api api;

  private:
    std::mutex logMutex_;
    std::vector<std::string> log_;
    DevServer server_;
    int port_;
    std::thread thread_;
};

}  // namespace devserver::test
