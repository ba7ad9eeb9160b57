/*
 * Runs a program as a child process, collects its standard output and error in one string, and
 * bounds every wait by a deadline. The constructor forks and keeps the read end of a pipe;
 * waitForLine and wait then loop over pump, which reads output and notices the child's end through
 * reap. The end of the child and the end of the pipe are tracked apart, because output can still
 * arrive after the child has gone.
 */
#include "e2e/support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace e2e {

namespace {

// The pointers lead into the given strings, which must stay alive and unchanged until execve. The
// closing null marks the end of the list for it.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

/// The test's environment with `extra` entries put in place of those of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& e : extra) {
            // Names end at the first equals sign, so an extra "ASAN_OPTIONS=detect_leaks=0" drops
            // an inherited ASAN_OPTIONS whatever its value.
            replaced = replaced || e.substr(0, e.find('=')) == name;
        }
        if (!replaced) {
            result.push_back(text);
        }
    }
    result.insert(result.end(), extra.begin(), extra.end());
    return result;
}

}  // namespace

Process::Process(const Options& options) {
    if (options.arguments.empty()) {
        throw std::runtime_error("Process: no program");
    }
    // Everything the child needs is made before fork: after it only system calls run.
    std::vector<std::string> arguments = options.arguments;
    std::vector<std::string> environment = environmentWith(options.environment);
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    std::string directory = options.directory.string();
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of programs started later, where a stray write end
    // would delay the end of output. The copies made by dup2 lack the flag and survive execve.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    // Taken before the fork for the child's check: if the parent died before prctl took effect, no
    // death signal would come, but getppid would already differ.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid_ == 0) {
        // The child never outlives the test, even when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        if (!directory.empty() && chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        // Returns only on failure. PATH is not searched, and a relative program path is resolved
        // from the directory just entered.
        execve(argv[0], argv.data(), envp.data());
        const char message[] = "Process: cannot run the program\n";
        [[maybe_unused]] auto written = write(STDERR_FILENO, message, sizeof message - 1);
        // _exit skips the exit handlers and stream buffers inherited from the test, which would
        // otherwise run or be written twice.
        _exit(127);
    }
    // While the parent held this end open, read would never report the end of output.
    close(pipeFds[1]);
    outputFd_ = pipeFds[0];
    // Lets pump read until the pipe is empty without blocking.
    fcntl(outputFd_, F_SETFL, fcntl(outputFd_, F_GETFL) | O_NONBLOCK);
    // This descriptor becomes readable when the child ends, so poll can wait for output and the
    // end together. If the call fails it is -1, and pump polls in short slices instead.
    pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

Process::~Process() {
    if (!ended_) {
        kill(pid_, SIGKILL);
        // Waits for the killed child, so no zombie process remains.
        reap(true);
    }
    if (outputFd_ >= 0) {
        close(outputFd_);
    }
    if (pidFd_ >= 0) {
        close(pidFd_);
    }
}

// Waits until there is output, the child ends or the timeout passes, then reads everything
// available and checks for the end without blocking. Callers loop, as one call may return with
// nothing new.
void Process::pump(milliseconds timeout) {
    std::vector<pollfd> fds;
    if (outputFd_ >= 0) {
        fds.push_back({outputFd_, POLLIN, 0});
    }
    if (!ended_ && pidFd_ >= 0) {
        fds.push_back({pidFd_, POLLIN, 0});
    }
    if (fds.empty()) {
        return;
    }
    // Without a pid descriptor the end is checked at least every 50 ms.
    int wait = pidFd_ >= 0 ? static_cast<int>(timeout.count())
                           : std::min(50, static_cast<int>(timeout.count()));
    poll(fds.data(), fds.size(), std::max(wait, 0));
    char buffer[4096];
    while (outputFd_ >= 0) {
        ssize_t n = read(outputFd_, buffer, sizeof buffer);
        if (n > 0) {
            output_.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            // Zero bytes mean that all write ends are closed; an unexpected error is treated the
            // same way. The -1 tells the callers that no more output will come.
            close(outputFd_);
            outputFd_ = -1;
        } else {
            break;
        }
    }
    if (!ended_) {
        reap(false);
    }
}

// Called only while ended_ is false: once the child has been collected, its pid may belong to
// another process. With WNOHANG, a child that still runs changes nothing.
void Process::reap(bool block) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (done == pid_) {
        ended_ = true;
        status_ = status;
    }
}

bool Process::waitForLine(const std::string& text, milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::size_t found = output_.find(text, scanned_);
        if (found != std::string::npos) {
            // The next search starts behind this match, so repeated calls with the same text find
            // successive occurrences.
            scanned_ = found + text.size();
            return true;
        }
        auto left =
            std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        // Tested after the search, so output read by the last pump is still looked at before
        // giving up.
        if ((ended_ && outputFd_ < 0) || left.count() <= 0) {
            return false;
        }
        pump(left);
    }
}

std::optional<int> Process::wait(milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Waiting for the pipe as well as the child makes the output complete on a normal return.
    while (!ended_ || outputFd_ >= 0) {
        auto left =
            std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 && ended_) {
            break;  // something the process started still holds the pipe
        }
        if (left.count() <= 0) {
            kill(pid_, SIGKILL);
            reap(true);
            output_ += "\n[killed after " + std::to_string(timeout.count()) + " ms]\n";
            return std::nullopt;
        }
        pump(left);
    }
    // An exit with status 3 gives 3; an end by a signal gives no value.
    return WIFEXITED(status_) ? std::optional<int>(WEXITSTATUS(status_)) : std::nullopt;
}

void Process::terminate() {
    // Guards against signalling a pid that was already collected and may have been given to
    // another process.
    if (!ended_) {
        kill(pid_, SIGTERM);
    }
}

}  // namespace e2e
