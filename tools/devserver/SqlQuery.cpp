/*
 * Wraps one use of a SQLite statement: the bind calls fill parameters 1, 2, 3 in call order,
 * next() steps through the rows, and the column readers, counting from 0, read the current row.
 * The destructor resets the statement, drops its bindings and lowers the busy flag, so the query
 * must outlive the reading of its rows.
 */
#include "SqlQuery.h"

#include <sqlite3.h>

#include "DatabaseError.h"

namespace devserver {

SqlQuery::SqlQuery(sqlite3* db, sqlite3_stmt* statement, bool* busy)
    : db_(db), statement_(statement), busy_(busy) {}

SqlQuery::~SqlQuery() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    *busy_ = false;
}

SqlQuery& SqlQuery::bindInteger(std::int64_t value) {
    check(sqlite3_bind_int64(statement_, nextIndex_++, value));
    return *this;
}

SqlQuery& SqlQuery::bind(double value) {
    check(sqlite3_bind_double(statement_, nextIndex_++, value));
    return *this;
}

SqlQuery& SqlQuery::bind(std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so value need not live until the statement
    // runs.
    check(sqlite3_bind_text64(statement_, nextIndex_++, value.data(), value.size(),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqlQuery& SqlQuery::bindNull() {
    check(sqlite3_bind_null(statement_, nextIndex_++));
    return *this;
}

bool SqlQuery::next() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    check(result);
    return false;
}

void SqlQuery::run() {
    while (next()) {
    }
}

std::int64_t SqlQuery::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqlQuery::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string SqlQuery::text(int column) const {
    const auto* bytes = sqlite3_column_text(statement_, column);
    // The size is asked for after the text, since fetching the text may convert the value and
    // change its length.
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
}

bool SqlQuery::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

void SqlQuery::check(int result) const {
    if (result != SQLITE_OK) {
        throw DatabaseError(sqlite3_errmsg(db_));
    }
}

}  // namespace devserver
