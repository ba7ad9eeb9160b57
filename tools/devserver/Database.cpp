#include "Database.h"

#include <fmt/core.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "DatabaseError.h"

namespace devserver {
namespace {

namespace fs = std::filesystem;

/// The files SQLite keeps beside the database.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool isDatabaseFile(const std::string& name, const std::string& database) {
    if (name == database) {
        return true;
    }
    for (const char* suffix : kCompanions) {
        if (name == database + suffix) {
            return true;
        }
    }
    return false;
}

/// A folder holding nothing but the database's files is the database's own; a shared one
/// (the working folder, /tmp) keeps its mode.
bool holdsOnlyTheDatabase(const fs::path& folder, const fs::path& database) {
    std::error_code failure;
    for (fs::directory_iterator it(folder, failure), end; !failure && it != end;
         it.increment(failure)) {
        if (!isDatabaseFile(it->path().filename().string(), database.filename().string())) {
            return false;
        }
    }
    return !failure;
}

/// The database holds password hashes, e-mails and session digests: its folder and files are
/// for the owner only, also when they were made by hand or by an older server (SQLite gives
/// new -wal and -shm files the database's mode, so older ones are tightened here).
void makePrivate(const std::string& path) {
    const fs::path database(path);
    const fs::path folder = database.parent_path();
    std::error_code failure;
    if (!folder.empty() && !fs::exists(folder, failure)) {
        fs::create_directories(folder, failure);
        fs::permissions(folder, fs::perms::owner_all, failure);
    } else if (!folder.empty() && holdsOnlyTheDatabase(folder, database)) {
        fs::permissions(folder, fs::perms::owner_all, failure);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        throw DatabaseError(
            fmt::format("cannot create database {}: {}", path, std::strerror(errno)));
    }
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(database, ownerOnly, failure);
    for (const char* suffix : kCompanions) {
        fs::permissions(path + suffix, ownerOnly, failure);
    }
}

}  // namespace

Database::Database(const std::string& path) {
    makePrivate(path);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DatabaseError(fmt::format("cannot open database {}: {}", path, message));
    }
    try {
        exec("PRAGMA journal_mode=WAL");
        // WAL with NORMAL survives a crash of the server; only a power loss may drop the
        // last commits, which is fine for a development database.
        exec("PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=ON");
    } catch (const DatabaseError& e) {
        sqlite3_close(db_);
        throw DatabaseError(fmt::format("cannot use database {}: {}", path, e.what()));
    }
}

Database::~Database() {
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    for (auto& [sql, cached] : statements_) {
        sqlite3_finalize(cached.statement);
    }
    sqlite3_close(db_);
}

void Database::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

SqlQuery Database::query(std::string_view sql) {
    auto [it, added] = statements_.try_emplace(std::string(sql));
    CachedStatement& cached = it->second;
    if (added) {
        if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                               SQLITE_PREPARE_PERSISTENT, &cached.statement,
                               nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(db_);
            // Without the erase, the next call with this text would find the entry and use its
            // null statement.
            statements_.erase(it);
            throw DatabaseError(message);
        }
    }
    // A prepared statement has a single cursor and set of bindings, so using the same text again
    // while it runs would disturb the first query.
    if (cached.busy) {
        throw std::logic_error(fmt::format("statement already running: {}", sql));
    }
    cached.busy = true;
    // The pointer to `busy` stays valid as the cache grows, since unordered_map does not move its
    // elements.
    return SqlQuery(db_, cached.statement, &cached.busy);
}

std::int64_t Database::Transaction::lastInsertId() const {
    // The value belongs to the connection; the transaction's lock keeps another thread's insert
    // from replacing it.
    return sqlite3_last_insert_rowid(db_.db_);
}

int Database::Transaction::changes() const {
    return sqlite3_changes(db_.db_);
}

}  // namespace devserver
