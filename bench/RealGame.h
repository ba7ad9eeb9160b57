#pragma once
// The real game against a development server of its own, for the benches that measure what a
// player gets: the server started as a child process on free loopback ports with a fresh
// database in a temporary folder, a copy of the package pointed at it, and the game run as a
// child process to its end, with its processor time and peak memory.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "loopback/FreePort.h"

extern char** environ;

namespace realgame {

using loopback::freeLoopbackPort;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// The bench build's folder (the benches lie in its bench/ folder).
inline fs::path buildDir() {
    return fs::canonical("/proc/self/exe").parent_path().parent_path();
}

/// A folder of its own under the temporary folder, removed with the object.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name) {
        std::string pattern = (fs::temp_directory_path() / ("zq-bench-" + name + "-XXXXXX"));
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

inline bool answers(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    bool connected =
        fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return connected;
}

/// A child process whose standard output and error go to a file; killed when the object goes
/// while it still runs.
class Child {
  public:
    struct End {
        int status = 0;
        rusage usage{};
        /// User and system time of the child.
        double processorSeconds() const {
            auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
            return seconds(usage.ru_utime) + seconds(usage.ru_stime);
        }
        double peakMb() const { return double(usage.ru_maxrss) / 1024; }
        bool succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    };

    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          const fs::path& output) {
        std::vector<std::string> args = arguments;
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            env.emplace_back(*e);
        }
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (auto& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned =
            posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            throw std::runtime_error("cannot start " + args[0]);
        }
        pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    }
    ~Child() {
        if (!ended_) {
            kill(pid_, SIGKILL);
            wait(10s);
        }
        if (pidFd_ >= 0) {
            close(pidFd_);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running() {
        if (!ended_) {
            reap(WNOHANG);
        }
        return !ended_;
    }
    /// Waits for the end; kills the child when `timeout` passes first.
    std::optional<End> wait(std::chrono::milliseconds timeout) {
        if (!ended_) {
            pollfd fd{pidFd_, POLLIN, 0};
            if (pidFd_ >= 0 && poll(&fd, 1, static_cast<int>(timeout.count())) == 0) {
                kill(pid_, SIGKILL);
                reap(0);
                return std::nullopt;
            }
            reap(0);
        }
        return end_;
    }
    void terminate() {
        if (running()) {
            kill(pid_, SIGTERM);
        }
    }

  private:
    void reap(int flags) {
        End end;
        if (wait4(pid_, &end.status, flags, &end.usage) == pid_) {
            ended_ = true;
            end_ = end;
        }
    }

    pid_t pid_ = -1;
    int pidFd_ = -1;
    bool ended_ = false;
    std::optional<End> end_;
};

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The development server on free loopback ports with a fresh database in `folder`; it may
/// be given the database prepared beforehand.
class DevServer {
  public:
    explicit DevServer(const fs::path& folder, int bots = 0) : folder_(folder) {
        // A port found free may be taken again before the server binds it: then try new ones.
        for (int attempt = 0; attempt < 3; ++attempt) {
            httpPort_ = freeLoopbackPort();
            rtmpPort_ = freeLoopbackPort();
            server_ = std::make_unique<Child>(
                std::vector<std::string>{(buildDir() / "tools/devserver/zulmo-devserver").string(),
                                         "--http", "127.0.0.1:" + std::to_string(httpPort_),
                                         "--rtmp", "127.0.0.1:" + std::to_string(rtmpPort_), "--db",
                                         database().string(), "--bots", std::to_string(bots)},
                std::vector<std::string>{}, folder_ / "server.log");
            if (awaitPorts()) {
                return;
            }
            server_.reset();
        }
        throw std::runtime_error("the development server did not start:\n" +
                                 readFile(folder_ / "server.log"));
    }
    ~DevServer() {
        if (server_) {
            server_->terminate();
            server_->wait(5s);
        }
    }

    fs::path database() const { return folder_ / "server.db"; }
    int httpPort() const { return httpPort_; }
    int rtmpPort() const { return rtmpPort_; }

    /// A copy of the built package in `folder` whose settings point at this server.
    fs::path copyPackage(const fs::path& folder) const {
        const fs::path package = folder / "package";
        fs::copy(buildDir() / "package", package, fs::copy_options::recursive);
        const fs::path settings = package / "config" / "settings.xml";
        std::string text = readFile(settings);
        text = std::regex_replace(text, std::regex(R"((https?://127\.0\.0\.1):[0-9]+/)"),
                                  "$1:" + std::to_string(httpPort_) + "/");
        text = std::regex_replace(text, std::regex(R"(rtmp://127\.0\.0\.1:[0-9]+/)"),
                                  "rtmp://127.0.0.1:" + std::to_string(rtmpPort_) + "/");
        std::ofstream(settings, std::ios::trunc) << text;
        return package;
    }

  private:
    bool awaitPorts() {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline && server_->running()) {
            if (answers(httpPort_) && answers(rtmpPort_)) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    fs::path folder_;
    int httpPort_ = 0;
    int rtmpPort_ = 0;
    std::unique_ptr<Child> server_;
};

/// The game's command line for a run of `script` at `size` against the package `package`.
inline std::vector<std::string> gameArguments(const fs::path& package, const fs::path& script,
                                              const std::string& size) {
    return {(buildDir() / "zulmo-quiz").string(),
            "--size",
            size,
            "--package",
            package.string(),
            "--script",
            script.string(),
            "--assume-online"};
}

}  // namespace realgame
