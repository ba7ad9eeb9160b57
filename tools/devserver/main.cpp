// zulmo-devserver: the development server the client plays against on this machine.
//   zulmo-devserver [--http HOST:PORT] [--rtmp HOST:PORT] [--db FILE] [--questions FILE]
//                   [--bots N] [--time-scale N]
//   zulmo-devserver --help
//
// Three threads: the HTTP API and the remoting gateway on cpp-httplib's workers, the RTMP game
// server with its round clock on one loop of its own, and this one waiting for a signal. They
// share the database through its locked transactions and the players-online count through an
// atomic (see GameServer).

#include <fmt/core.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <asio/io_context.hpp>

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Api.h"
#include "Bots.h"
#include "Database.h"
#include "DevServer.h"
#include "GameServer.h"
#include "PrivateLog.h"
#include "QuestionBank.h"
#include "RemotingGateway.h"
#include "ScaledClock.h"
#include "Schema.h"
#include "SystemClock.h"

namespace {

struct Address {
    std::string host = "127.0.0.1";
    int port = 0;
};

struct Options {
    Address http{"127.0.0.1", 8080};
    Address rtmp{"127.0.0.1", 1935};
    std::string db = "zulmo-devserver.db";
    // Stays empty until parseOptions has read every argument, then becomes the default path.
    std::string questions;
    int bots = 0;
    int timeScale = 1;
};

constexpr int MAX_TIME_SCALE = 100;

constexpr const char* kUsage =
    "usage: zulmo-devserver [--http HOST:PORT] [--rtmp HOST:PORT] [--db FILE] [--questions FILE]\n"
    "                       [--bots N] [--time-scale N]\n"
    "       zulmo-devserver --help\n"
    "  --http       where the API listens (default 127.0.0.1:8080, paths /api and /gateway)\n"
    "  --rtmp       where the game server listens (default 127.0.0.1:1935, application zulmo)\n"
    "  --db         the SQLite database, created when missing (default zulmo-devserver.db)\n"
    "  --questions  the question bank (default data/questions.json next to the program)\n"
    "  --bots       simulated players in the round room, 0 to 50 (default 0)\n"
    "  --time-scale the server's clock runs N times faster, 1 to 100 (default 1): a round takes\n"
    "               120 / N seconds, the first starting as the server starts; for tests, with\n"
    "               the client's --time-scale N\n";

// The whole text must be the number: for "12x" stoi stops after 2 of 3 characters, so the result
// is empty. Stoi throws on text without digits and on a value too large for int, and both end as
// an empty result too.
std::optional<int> parseNumber(const std::string& text, int min, int max) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size() && value >= min && value <= max) {
            return value;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Splits at the last colon, so a host may hold colons itself: "::1:8080" gives host "::1" and port
// 8080. An empty host is refused, and so is port 0, since the range starts at 1.
std::optional<Address> parseAddress(const std::string& value) {
    const auto colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return std::nullopt;
    }
    const auto port = parseNumber(value.substr(colon + 1), 1, 65535);
    if (!port) {
        return std::nullopt;
    }
    return Address{value.substr(0, colon), *port};
}

/// The options, or nothing with `error` saying which argument cannot be used.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    // Arguments come in pairs of flag and value, and a flag given twice keeps its last value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag != "--http" && flag != "--rtmp" && flag != "--db" && flag != "--questions" &&
            flag != "--bots" && flag != "--time-scale") {
            error = "unknown argument " + flag;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        // Moves past the value, which is taken as it stands even when it looks like a flag: "--db
        // --http" names a database file "--http".
        const std::string& value = args[++i];
        std::optional<Address> address;
        std::optional<int> number;
        // The assignment is part of the condition: a value that does not parse makes the branch
        // false, no later branch matches the flag, and the last else reports it. With
        // "--time-scale 200" number stays empty, and the error reads "cannot use --time-scale
        // 200".
        if (flag == "--http" && (address = parseAddress(value))) {
            options.http = *address;
        } else if (flag == "--rtmp" && (address = parseAddress(value))) {
            options.rtmp = *address;
        } else if (flag == "--db") {
            options.db = value;
        } else if (flag == "--questions") {
            options.questions = value;
        } else if (flag == "--bots" &&
                   (number = parseNumber(value, 0, devserver::Bots::kMaxBots))) {
            options.bots = *number;
        } else if (flag == "--time-scale" && (number = parseNumber(value, 1, MAX_TIME_SCALE))) {
            options.timeScale = *number;
        } else {
            error = "cannot use " + flag + " " + value;
            return std::nullopt;
        }
    }
    if (options.questions.empty()) {
        options.questions = devserver::QuestionBank::defaultPath();
    }
    return options;
}

// Compares the text only, without resolving the name; the result decides on a warning and does not
// stop the server from listening.
bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

/// Many RTMP clients need many descriptors: take the hard limit.
void raiseDescriptorLimit() {
    rlimit limit{};
    // Raising the soft limit up to the hard one needs no privilege. A failure is ignored, and the
    // server goes on with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Builds everything on this stack frame, and the later objects hold references to earlier ones, so
// the order of declaration matters. Both threads are joined before the frame ends. Exceptions
// thrown during setup pass on to main.
int serve(const Options& options) {
    // Log lines come from the HTTP workers as well as the game loop; the lock keeps each line
    // whole.
    std::mutex logMutex;
    const auto log = [&logMutex](const std::string& line) {
        std::lock_guard lock(logMutex);
        std::fprintf(stderr, "%s\n", line.c_str());
    };
    devserver::makeLogPrivate(STDOUT_FILENO);
    devserver::makeLogPrivate(STDERR_FILENO);
    raiseDescriptorLimit();
    const auto bank = devserver::QuestionBank::fromFile(options.questions);
    devserver::Database db(options.db);
    devserver::prepareSchema(db);
    devserver::SystemClock wallClock;
    devserver::ScaledClock scaledClock(wallClock, options.timeScale);
    // Without the cast the two arms would have unrelated class types and the conditional would not
    // compile. At scale 1 the wall clock is used directly, because the scaled one starts at the
    // next round's start instead of the present.
    const devserver::Clock& clock =
        options.timeScale > 1 ? static_cast<const devserver::Clock&>(scaledClock) : wallClock;
    devserver::Api api(db, bank, clock, devserver::PasswordCost::interactive());

    asio::io_context rtmpContext;
    devserver::GameServer game(rtmpContext, clock, db, api,
                               {.bots = options.bots, .timeScale = options.timeScale}, log);
    devserver::DevServer http(api, log);
    devserver::RemotingGateway gateway([&game] { return game.playersOnline(); }, log);
    gateway.install(http.http());

    // Both ports are taken before the threads below start, so an exception here unwinds with no
    // thread left to join.
    const int httpPort = http.bind(options.http.host, options.http.port);
    const int rtmpPort =
        game.listen(options.rtmp.host, static_cast<std::uint16_t>(options.rtmp.port));
    for (const Address* address : {&options.http, &options.rtmp}) {
        if (!isLoopback(address->host)) {
            fmt::print(stderr, "warning: listening on {}, not on loopback only\n", address->host);
        }
    }
    log(
        fmt::format("zulmo-devserver: http://{}:{}{} and {}, rtmp://{}:{}/zulmo (database {}, "
                    "{} questions, {} bots, time x{})",
                    options.http.host, httpPort, devserver::DevServer::kApiPath,
                    devserver::RemotingGateway::kPath, options.rtmp.host, rtmpPort, options.db,
                    bank.size(), options.bots, options.timeScale));

    // The signals are taken by sigwait on this thread; the servers run on their own.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before the threads are created, as they inherit this mask. In a thread that left
    // SIGTERM unblocked, the signal would end the process instead of reaching sigwait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Either server ending by itself wakes the waiting main thread.
    std::thread serving([&] {
        http.run();
        // Sent to the process and blocked in these threads, the signal stays pending until sigwait
        // takes it, even when the server ends before the main thread gets there. One sent during
        // shutdown just stays pending.
        kill(getpid(), SIGTERM);
    });
    std::thread gaming([&] {
        game.run();
        kill(getpid(), SIGTERM);
    });
    int received = 0;
    sigwait(&signals, &received);
    // Both are stopped before either join: when one server ended by itself the other is still
    // running, and joining it first would wait forever.
    http.stop();
    game.stop();
    serving.join();
    gaming.join();
    log("zulmo-devserver: stopped");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is recognised only as the sole argument; next to others parseOptions reports it as
    // unknown.
    if (args.size() == 1 && args[0] == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string error;
    const auto options = parseOptions(args, error);
    if (!options) {
        fmt::print(stderr, "zulmo-devserver: {}\n", error);
        std::fputs(kUsage, stderr);
        // Unusable arguments exit with 64, which tells them apart from the 1 of a server that
        // failed.
        return 64;
    }
    try {
        return serve(*options);
    } catch (const devserver::QuestionBankError& e) {
        // This handler has to precede the general one, which would also catch a QuestionBankError.
        fmt::print(stderr, "zulmo-devserver: the question bank is not usable: {}\n", e.what());
    } catch (const std::exception& e) {
        fmt::print(stderr, "zulmo-devserver: {}\n", e.what());
    }
    return 1;
}
