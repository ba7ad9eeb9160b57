#pragma once
// An HTTP peer on 127.0.0.1 for the client tests: routes are set before start(), it serves on
// its own thread (the client under test stays on the test's thread) and stops when destroyed.

#include <httplib.h>

#include <thread>

namespace rt::test {

class LoopbackServer {
  public:
    httplib::Server server;

    ~LoopbackServer() {
        server.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    /// Binds a free port and serves; returns the base address "http://127.0.0.1:PORT".
    std::string start() {
        const int port = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() before the loop runs would be missed and the join would hang.
        while (!server.is_running()) {
            std::this_thread::yield();
        }
        return "http://127.0.0.1:" + std::to_string(port);
    }

  private:
    std::thread thread_;
};

}  // namespace rt::test
