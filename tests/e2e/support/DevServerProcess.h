#pragma once
// The development server for one end-to-end test: started on free loopback ports with a
// fresh database in the test's folder, stopped when the object goes (also after a failure).

#include <filesystem>
#include <memory>
#include <string>

#include "e2e/support/Process.h"
#include "loopback/FreePort.h"

namespace e2e {

class DevServerProcess {
  public:
    /// Starts the server with `bots` simulated players online, its clock `timeScale` times
    /// faster than real time and the question bank `questions` (empty: its own), and waits
    /// until it listens; throws std::runtime_error when it does not come up.
    DevServerProcess(const std::filesystem::path& folder, int bots, int timeScale = 1,
                     const std::filesystem::path& questions = {});
    ~DevServerProcess();

    int httpPort() const { return httpPort_; }
    int rtmpPort() const { return rtmpPort_; }
    std::string apiUrl() const;
    std::string gatewayUrl() const;
    std::string rtmpUrl() const;

    /// Gives an account the avatar numbered `avatar` in the server's database, where new
    /// accounts get one at random; throws std::runtime_error when it cannot.
    void setAvatar(const std::string& username, int avatar);

    /// Ends the server (SIGTERM, then SIGKILL after a few seconds); true when it ended.
    bool stop();
    bool running() const { return process_ && process_->running(); }
    /// What the server wrote so far (its request log).
    const std::string& log();

  private:
    bool start(const std::filesystem::path& folder, int bots, int timeScale,
               const std::filesystem::path& questions);

    std::filesystem::path database_;
    std::unique_ptr<Process> process_;
    int httpPort_ = 0;
    int rtmpPort_ = 0;
};

using loopback::freeLoopbackPort;

}  // namespace e2e
