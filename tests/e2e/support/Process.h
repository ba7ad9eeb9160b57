#pragma once
// A child process for end-to-end tests: started with extra environment entries, its standard
// output and error read through one pipe, waited for with a deadline and killed when the
// deadline passes, when the object goes, or when the test process dies.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using std::chrono::milliseconds;

class Process {
  public:
    struct Options {
        std::vector<std::string> arguments;    // the program first
        std::vector<std::string> environment;  // NAME=value entries added to the test's own
        std::filesystem::path directory;       // empty: the test's own
    };

    /// Starts the program; throws std::runtime_error when it cannot.
    explicit Process(const Options& options);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    /// Reads output until a line holding `text` has come, the process ended or `timeout`
    /// passed; true when the line came.
    bool waitForLine(const std::string& text, milliseconds timeout);
    /// Waits for the end, reading output meanwhile; kills the process when `timeout` passes.
    /// Returns the exit status, or nothing when it was killed or died of a signal.
    std::optional<int> wait(milliseconds timeout);
    /// Asks the process to end (SIGTERM).
    void terminate();
    bool running() const { return !ended_; }

    /// Everything read so far of standard output and error.
    const std::string& output() const { return output_; }
    /// Reads what has been written meanwhile, without waiting.
    void drain() { pump(milliseconds(0)); }

  private:
    /// Reads what is there and notes the end; waits at most `timeout` for something to happen.
    void pump(milliseconds timeout);
    void reap(bool block);

    pid_t pid_ = -1;
    int outputFd_ = -1;
    int pidFd_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string output_;
    std::size_t scanned_ = 0;
};

}  // namespace e2e
