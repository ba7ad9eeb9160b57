#pragma once
// The one SQLite connection (WAL mode) shared by the server's threads. Every use runs inside
// `transaction`, which holds the connection's lock, so a request sees and leaves a whole state.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "SqlQuery.h"

struct sqlite3;
struct sqlite3_stmt;

namespace devserver {

class Database {
  public:
    /// Opens the file, creating it when missing; throws DatabaseError when it is no database.
    explicit Database(const std::string& path);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    /// What a transaction body may do: run queries on cached prepared statements.
    class Transaction {
      public:
        SqlQuery query(std::string_view sql) { return db_.query(sql); }
        std::int64_t lastInsertId() const;
        int changes() const;

      private:
        friend class Database;
        explicit Transaction(Database& db) : db_(db) {}
        Database& db_;
    };

    /// Runs `body(Transaction&)` under the lock between BEGIN and COMMIT; an exception rolls back.
    template <class Body>
    auto transaction(Body&& body) {
        std::lock_guard lock(mutex_);
        Transaction tx(*this);
        exec("BEGIN");
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Body, Transaction&>>) {
                body(tx);
                exec("COMMIT");
            } else {
                auto result = body(tx);
                exec("COMMIT");
                return result;
            }
        } catch (...) {
            exec("ROLLBACK");
            throw;
        }
    }

    /// Runs SQL text without parameters (schema and pragmas only).
    void exec(const std::string& sql);

  private:
    struct CachedStatement {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
    };

    SqlQuery query(std::string_view sql);

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::unordered_map<std::string, CachedStatement> statements_;
};

}  // namespace devserver
