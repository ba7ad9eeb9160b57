/*
 * Builds the API over a fresh database and serves it from a background thread until destruction,
 * collecting log lines under a mutex because they are written and read on different threads.
 */
#include "TestServer.h"

#include <stdexcept>

#include "Schema.h"

namespace devserver::test {

std::string shippedQuestionsPath() {
    return ZQ_SOURCE_DIR "/tools/devserver/data/questions.json";
}

TestServer::TestServer(HttpLimits limits)
    : bank(QuestionBank::fromFile(shippedQuestionsPath())),
      db(dir.file("test.db").string()),
      api(db, bank, clock, PasswordCost::minimal()),
      server_(
          api,
          [this](const std::string& line) {
              std::lock_guard lock(logMutex_);
              log_.push_back(line);
          },
          limits),
      port_(0) {
    prepareSchema(db);
    // Port 0 lets the system pick a free port, and bind returns the one chosen. The schema is
    // ready before the thread starts to serve.
    port_ = server_.bind("127.0.0.1", 0);
    thread_ = std::thread([this] { server_.run(); });
}

TestServer::~TestServer() {
    server_.stop();
    // The thread uses server_, so it must end before the members are destroyed.
    thread_.join();
}

std::vector<std::string> TestServer::logLines() {
    std::lock_guard lock(logMutex_);
    return log_;
}

}  // namespace devserver::test
