/*
 * Brings a database file to schema version 2 before use. prepareSchema reads the version number
 * SQLite stores in the file, picks the SQL that is missing, then runs it and writes the new number
 * in one transaction. A file already at version 2 is left alone; a number it does not know, or
 * tables under number 0, is refused with DatabaseError rather than altered.
 */
#include "Schema.h"

#include <fmt/core.h>

#include <string>

#include "Database.h"
#include "DatabaseError.h"

namespace devserver {
namespace {

// Raising this needs a matching step in prepareSchema for each older version: a table added for
// new files must also reach files at 1 and 2, which would otherwise be refused or stamped with a
// number their tables do not match.
constexpr int kSchemaVersion = 2;

// Months are 1 to 12; times are milliseconds since 1970 (UTC).
constexpr const char* kTables = R"sql(
CREATE TABLE users (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    username TEXT NOT NULL UNIQUE COLLATE NOCASE,
    name TEXT NOT NULL,
    email TEXT NOT NULL DEFAULT '',
    password_hash TEXT NOT NULL,
    device_key TEXT UNIQUE,
    avatar INTEGER NOT NULL DEFAULT 0,
    jokers INTEGER NOT NULL DEFAULT 3,
    can_edit INTEGER NOT NULL DEFAULT 1,
    score INTEGER NOT NULL DEFAULT 0,
    best_ranking INTEGER NOT NULL DEFAULT 0,
    best_round_score INTEGER NOT NULL DEFAULT 0,
    games_played INTEGER NOT NULL DEFAULT 0,
    games_won INTEGER NOT NULL DEFAULT 0,
    correct_answers INTEGER NOT NULL DEFAULT 0,
    total_answers INTEGER NOT NULL DEFAULT 0,
    created_ms INTEGER NOT NULL,
    last_login_ms INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX users_by_score ON users (score DESC);
CREATE TABLE sessions (
    token_digest TEXT PRIMARY KEY,
    id_user INTEGER NOT NULL REFERENCES users (id),
    created_ms INTEGER NOT NULL
);
CREATE TABLE friends (
    id_user INTEGER NOT NULL REFERENCES users (id),
    id_friend INTEGER NOT NULL REFERENCES users (id),
    PRIMARY KEY (id_user, id_friend)
);
CREATE TABLE month_scores (
    id_user INTEGER NOT NULL REFERENCES users (id),
    year INTEGER NOT NULL,
    month INTEGER NOT NULL,
    points INTEGER NOT NULL,
    PRIMARY KEY (id_user, year, month)
);
CREATE INDEX month_scores_by_month ON month_scores (year, month, points DESC);
CREATE TABLE game_trophies (
    id_user INTEGER NOT NULL REFERENCES users (id),
    year INTEGER NOT NULL,
    month INTEGER NOT NULL,
    tenths INTEGER NOT NULL,
    PRIMARY KEY (id_user, year, month)
);
CREATE TABLE rounds (
    id INTEGER PRIMARY KEY,
    settled INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE round_questions (
    id_round INTEGER NOT NULL REFERENCES rounds (id),
    level INTEGER NOT NULL,
    number INTEGER NOT NULL,
    id_question INTEGER NOT NULL,
    PRIMARY KEY (id_round, level, number)
);
CREATE INDEX round_questions_by_question ON round_questions (id_round, id_question);
CREATE TABLE answers (
    id_round INTEGER NOT NULL REFERENCES rounds (id),
    id_user INTEGER NOT NULL REFERENCES users (id),
    number INTEGER NOT NULL,
    id_question INTEGER NOT NULL,
    level INTEGER NOT NULL,
    answer_time REAL NOT NULL,
    is_correct INTEGER NOT NULL,
    points INTEGER NOT NULL,
    PRIMARY KEY (id_round, id_user, number)
);
CREATE TABLE round_jokers (
    id_round INTEGER NOT NULL REFERENCES rounds (id),
    id_user INTEGER NOT NULL REFERENCES users (id),
    used INTEGER NOT NULL,
    PRIMARY KEY (id_round, id_user)
);
CREATE TABLE round_results (
    id_round INTEGER NOT NULL REFERENCES rounds (id),
    id_user INTEGER NOT NULL REFERENCES users (id),
    position INTEGER NOT NULL,
    score INTEGER NOT NULL,
    bonus INTEGER NOT NULL,
    joker INTEGER NOT NULL,
    answers INTEGER NOT NULL,
    correct_answers INTEGER NOT NULL,
    PRIMARY KEY (id_round, id_user)
);
)sql";

// Version 2: the accounts of the simulated players, kept so that a restart reuses them.
constexpr const char* kBotsTable = R"sql(
CREATE TABLE bots (
    slot INTEGER PRIMARY KEY,
    id_user INTEGER NOT NULL UNIQUE REFERENCES users (id)
);
)sql";

int userVersion(Database& db) {
    return db.transaction([](Database::Transaction& tx) {
        auto q = tx.query("PRAGMA user_version");
        // SQLite reports 0 for a file whose version was never set, so 0 alone does not tell a new
        // file from a foreign one; hasTables settles that.
        return q.next() ? static_cast<int>(q.integer(0)) : 0;
    });
}

bool hasTables(Database& db) {
    return db.transaction([](Database::Transaction& tx) {
        // Indexes, views and triggers count too, so a file holding any of them is not taken for
        // new.
        auto q = tx.query("SELECT count(*) FROM sqlite_schema");
        return q.next() && q.integer(0) > 0;
    });
}

}  // namespace

void prepareSchema(Database& db) {
    const int version = userVersion(db);
    if (version == kSchemaVersion) {
        return;
    }
    std::string steps;
    if (version == 0 && !hasTables(db)) {
        // kTables is the version 1 layout; the bots table comes from the same text the upgrade
        // uses, so new and upgraded files end up alike.
        steps = std::string(kTables) + kBotsTable;
    } else if (version == 1) {
        steps = kBotsTable;
    } else {
        throw DatabaseError(
            fmt::format("the database holds another schema (version {}, expected {})", version,
                        kSchemaVersion));
    }
    // Tables and version number commit together. Were the number written separately, an
    // interruption between the two could leave tables under number 0, which the next start
    // refuses.
    db.exec("BEGIN");
    try {
        db.exec(fmt::format("{} PRAGMA user_version = {};", steps, kSchemaVersion));
        db.exec("COMMIT");
    } catch (const DatabaseError&) {
        db.exec("ROLLBACK");
        throw;
    }
}

}  // namespace devserver
