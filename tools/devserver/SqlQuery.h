#pragma once
// One run of a cached prepared statement: values are bound in order, rows read by column.
// The statement is reset when the query ends, so the cache can hand it out again.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace devserver {

class SqlQuery {
  public:
    SqlQuery(sqlite3* db, sqlite3_stmt* statement, bool* busy);
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;
    ~SqlQuery();

    template <std::integral T>
    SqlQuery& bind(T value) {
        return bindInteger(static_cast<std::int64_t>(value));
    }
    SqlQuery& bind(double value);
    SqlQuery& bind(std::string_view value);
    SqlQuery& bindNull();

    /// Steps to the next row; false when there is none left.
    bool next();
    /// Runs a statement that returns no rows.
    void run();

    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

  private:
    SqlQuery& bindInteger(std::int64_t value);
    void check(int result) const;

    sqlite3* db_;
    sqlite3_stmt* statement_;
    bool* busy_;
    int nextIndex_ = 1;
};

}  // namespace devserver
