/*
 * Runs the development server as a child process and gives tests its addresses, its log and a way
 * into its database. The constructor returns once a start has succeeded, so the ports and the
 * database path set by that start hold for the object's life. Tests may stop the server early,
 * because the destructor's own stop then finds nothing left to end.
 */
#include "e2e/support/DevServerProcess.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

namespace {
constexpr int kAttempts = 3;
// Counts for one attempt, so a server that stays silent takes 45 seconds over three attempts
// before the constructor throws.
const milliseconds kStartTimeout{15000};
const milliseconds kStopTimeout{5000};
}  // namespace

DevServerProcess::DevServerProcess(const std::filesystem::path& folder, int bots, int timeScale,
                                   const std::filesystem::path& questions) {
    // A port found free may be taken again before the server binds it: then try new ones.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (start(folder, bots, timeScale, questions)) {
            return;
        }
    }
    // The destructor does not run after this throw, but the member process_ is still destroyed and
    // ends its child. Each start replaces process_, so the log shown is the last attempt's.
    throw std::runtime_error("the development server did not start:\n" + log());
}

DevServerProcess::~DevServerProcess() {
    stop();
}

bool DevServerProcess::start(const std::filesystem::path& folder, int bots, int timeScale,
                             const std::filesystem::path& questions) {
    httpPort_ = freeLoopbackPort();
    rtmpPort_ = freeLoopbackPort();
    database_ = folder / "server.db";
    // Removing a missing file is no error, so the first attempt passes here too, and a later one
    // does not inherit the database of a failed start.
    std::filesystem::remove(database_);
    std::vector<std::string> arguments = {ZQ_DEVSERVER,
                                          "--http",
                                          "127.0.0.1:" + std::to_string(httpPort_),
                                          "--rtmp",
                                          "127.0.0.1:" + std::to_string(rtmpPort_),
                                          "--db",
                                          database_.string(),
                                          "--bots",
                                          std::to_string(bots),
                                          "--time-scale",
                                          std::to_string(timeScale)};
    if (!questions.empty()) {
        arguments.push_back("--questions");
        arguments.push_back(questions.string());
    }
    process_ = std::make_unique<Process>(Process::Options{arguments, {}, folder});
    // The wait gives false at the timeout or when the process ends first. The second check catches
    // a server that printed the line and then ended.
    return process_->waitForLine("rtmp://", kStartTimeout) && process_->running();
}

std::string DevServerProcess::apiUrl() const {
    return "http://127.0.0.1:" + std::to_string(httpPort_) + "/api";
}

std::string DevServerProcess::gatewayUrl() const {
    return "http://127.0.0.1:" + std::to_string(httpPort_) + "/gateway";
}

std::string DevServerProcess::rtmpUrl() const {
    return "rtmp://127.0.0.1:" + std::to_string(rtmpPort_) + "/zulmo";
}

void DevServerProcess::setAvatar(const std::string& username, int avatar) {
    sqlite3* db = nullptr;
    bool done = sqlite3_open(database_.c_str(), &db) == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    // The server writes the same file meanwhile; a busy database is waited for a while.
    done = done && sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
           sqlite3_prepare_v2(db, "UPDATE users SET avatar = ? WHERE username = ?", -1, &statement,
                              nullptr) == SQLITE_OK &&
           sqlite3_bind_int(statement, 1, avatar) == SQLITE_OK &&
           sqlite3_bind_text(statement, 2, username.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
           sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(db) == 1;
    // The message belongs to the connection, so it is copied before the close. Finalizing comes
    // before closing, since SQLite refuses to close a connection with an open statement; both
    // calls accept null after an early failure.
    std::string problem = db ? sqlite3_errmsg(db) : "cannot open the database";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (!done) {
        throw std::runtime_error("cannot set the avatar of " + username + ": " + problem);
    }
}

bool DevServerProcess::stop() {
    if (!process_ || !process_->running()) {
        return true;
    }
    process_->terminate();
    // Any exit status counts as ended, but a server killed at the deadline or by a signal has none
    // and gives false.
    return process_->wait(kStopTimeout).has_value();
}

const std::string& DevServerProcess::log() {
    static const std::string none;
    if (!process_) {
        return none;
    }
    process_->drain();
    return process_->output();
}

}  // namespace e2e
