/*
 * Answers ranking and friend requests with SQL, each inside one database transaction. The global
 * tables share one statement, into which valueOf() puts the expression to rank by; row() then
 * shapes the result, for the friends' table too. Levels are worked out from the total score on
 * each read, and the month comes from the clock.
 */
#include "Rankings.h"

#include <fmt/core.h>

#include "ApiError.h"
#include "GameRules.h"

namespace devserver {
namespace {

using Tx = Database::Transaction;

// Each table ranks `value`; rows whose value is 0 come last, unranked. Only these fixed
// expressions are spliced into the statement; every outside value is bound.
const char* valueOf(RankTable table) {
    // The Pro expression brings a placeholder of its own, which table() has to bind. With a
    // minimum of 10 answers, 8 correct out of 9 give 0 and 8 out of 10 give 0.8; the cast keeps
    // the division from being a whole-number one.
    switch (table) {
        case RankTable::Points:
            return "u.score";
        case RankTable::Cups:
            return "u.games_won";
        case RankTable::Month:
            return "coalesce(m.points, 0)";
        case RankTable::Round:
            return "u.best_round_score";
        case RankTable::Pro:
            return "CASE WHEN u.total_answers >= ? THEN CAST(u.correct_answers AS REAL) / "
                   "u.total_answers ELSE 0 END";
    }
    return "0";
}

std::string tableSql(RankTable table) {
    // Equal values share a rank and the next one skips: 50, 50, 30 rank 1, 1, 3. Score and then id
    // settle the order among equals, so the rows cut off by the limit are the same on each call. A
    // user with no row for the month stays in through the LEFT JOIN.
    return fmt::format(
        "WITH t AS (SELECT u.id, u.name, u.score, {} AS value FROM users u "
        "LEFT JOIN month_scores m ON m.id_user = u.id AND m.year = ? AND m.month = ?) "
        "SELECT id, name, score, value, CASE WHEN value > 0 THEN rank() OVER (ORDER BY value "
        "DESC) ELSE 0 END FROM t ORDER BY value DESC, score DESC, id ASC LIMIT ?",
        valueOf(table));
}

nlohmann::json row(std::int64_t id, std::int64_t ranking, std::int64_t score,
                   const std::string& name, const nlohmann::json& points) {
    return {{"id_user", id},
            {"ranking", ranking},
            {"level", rules::levelForScore(score)},
            {"name", name},
            {"points", points}};
}

void requireOther(Tx& tx, std::int64_t userId, std::int64_t friendId) {
    // Runs in the caller's transaction, so the user found here is still there when the friend row
    // is inserted.
    auto q = tx.query("SELECT 1 FROM users WHERE id = ?");
    q.bind(friendId);
    if (friendId == userId || !q.next()) {
        throw ApiError(codes::kRefused, "This player cannot be added as a friend.");
    }
}

}  // namespace

Rankings::Rankings(Database& db, const Clock& clock) : db_(db), clock_(clock) {}

nlohmann::json Rankings::table(RankTable table, int limit) {
    const rules::YearMonth now = rules::yearMonthAt(clock_.nowMs());
    const std::string sql = tableSql(table);
    return db_.transaction([&](Tx& tx) {
        auto q = tx.query(sql);
        if (table == RankTable::Pro) {
            // The ranked expression stands first in the statement, so its value is bound before
            // the year, month and limit.
            q.bind(kProMinAnswers);
        }
        q.bind(now.year).bind(now.month).bind(limit);
        auto rows = nlohmann::json::array();
        while (q.next()) {
            // Pro points are a fraction such as 0.8 and must be read as a real; the other tables
            // hold whole numbers.
            const nlohmann::json points =
                table == RankTable::Pro ? nlohmann::json(q.real(3)) : nlohmann::json(q.integer(3));
            rows.push_back(row(q.integer(0), q.integer(4), q.integer(2), q.text(1), points));
        }
        return rows;
    });
}

nlohmann::json Rankings::friendsTable(std::int64_t userId, int limit) {
    return db_.transaction([&](Tx& tx) {
        // Ranks are given over all users before the filter picks the player and the friends, so
        // the league may show ranks such as 4, 19 and 230.
        auto q = tx.query(
            "WITH ranked AS (SELECT id, name, score, CASE WHEN score > 0 THEN rank() OVER "
            "(ORDER BY score DESC) ELSE 0 END AS ranking FROM users) "
            "SELECT id, name, score, ranking FROM ranked WHERE id = ? OR id IN "
            "(SELECT id_friend FROM friends WHERE id_user = ?) "
            "ORDER BY score DESC, id ASC LIMIT ?");
        q.bind(userId).bind(userId).bind(limit);
        auto rows = nlohmann::json::array();
        while (q.next()) {
            rows.push_back(row(q.integer(0), q.integer(3), q.integer(2), q.text(1), q.integer(2)));
        }
        return rows;
    });
}

nlohmann::json Rankings::usersList(std::int64_t userId) {
    return db_.transaction([&](Tx& tx) {
        auto q = tx.query(
            "SELECT u.id, u.name, EXISTS (SELECT 1 FROM friends f WHERE f.id_user = ? AND "
            "f.id_friend = u.id) FROM users u WHERE u.id <> ? ORDER BY u.name COLLATE NOCASE "
            "LIMIT ?");
        // The first id marks the user's friends, the second leaves the user out of the list.
        q.bind(userId).bind(userId).bind(kUsersListLimit);
        auto rows = nlohmann::json::array();
        while (q.next()) {
            rows.push_back(
                {{"id_user", q.integer(0)}, {"name", q.text(1)}, {"isFriend", q.integer(2)}});
        }
        return rows;
    });
}

void Rankings::addFriend(std::int64_t userId, std::int64_t friendId) {
    db_.transaction([&](Tx& tx) {
        requireOther(tx, userId, friendId);
        // Friendship goes one way: the friend gets no row in return. OR IGNORE lets a pair that is
        // already stored pass without an error.
        tx.query("INSERT OR IGNORE INTO friends (id_user, id_friend) VALUES (?, ?)")
            .bind(userId)
            .bind(friendId)
            .run();
    });
}

void Rankings::removeFriend(std::int64_t userId, std::int64_t friendId) {
    db_.transaction([&](Tx& tx) {
        // Needs no check of the friend: a pair that is not stored deletes nothing.
        tx.query("DELETE FROM friends WHERE id_user = ? AND id_friend = ?")
            .bind(userId)
            .bind(friendId)
            .run();
    });
}

}  // namespace devserver
