/*
 * Keeps player accounts and their sessions in the database. Guest, registered and provider
 * accounts all go through insertUser, whose empty result means a clash: the caller then tries
 * another name or refuses. A sign-in takes two steps: checkPassword or providerAccount yields an
 * id, then startSession turns it into a token that sessionUser later maps back to that id.
 * Password hashing and checking stay outside the transactions because they are slow.
 */
#include "Accounts.h"

#include <fmt/core.h>

#include <algorithm>

#include "ApiError.h"
#include "GameRules.h"

namespace devserver {
namespace {

using Tx = Database::Transaction;

/// Inserts an account; none when the user name (or the provider key) is taken.
std::optional<std::int64_t> insertUser(Tx& tx, std::int64_t nowMs, std::string_view username,
                                       std::string_view name, std::string_view email,
                                       const std::string& hash,
                                       const std::optional<std::string>& deviceKey) {
    // OR IGNORE turns a clash on a unique column into a skipped row instead of an error, so
    // callers can try another name inside the same transaction.
    auto q = tx.query(
        "INSERT OR IGNORE INTO users (username, name, email, password_hash, device_key, avatar, "
        "jokers, created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    q.bind(username).bind(name).bind(email).bind(hash);
    if (deviceKey) {
        q.bind(*deviceKey);
    } else {
        q.bindNull();
    }
    q.bind(static_cast<int>(Crypto::uniform(rules::avatarCount())))
        .bind(rules::kStartingJokers)
        .bind(nowMs)
        .run();
    // After a skipped row lastInsertId would still give the id of some earlier insert, so the
    // change count has to be looked at first.
    if (tx.changes() == 0) {
        return std::nullopt;
    }
    return tx.lastInsertId();
}

/// A random number of `digits` digits, without a leading zero.
std::uint32_t randomDigits(int digits) {
    // The loop makes low the smallest number of that length: 4 digits give 1000, plus a random 0
    // to 8999. Nine digits is the most that works, since for ten low * 9 would be 9,000,000,000
    // and overflow 32 bits.
    std::uint32_t low = 1;
    for (int i = 1; i < digits; ++i) {
        low *= 10;
    }
    return low + Crypto::uniform(low * 9);
}

// The same provider id gives the same key, so providerAccount can search by equality. A changed
// prefix would no longer match the stored keys.
std::string providerKey(std::string_view playerId) {
    return Crypto::digest(fmt::format("provider:{}", playerId));
}

nlohmann::json twelveZeros() {
    return nlohmann::json(std::vector<int>(12, 0));
}

}  // namespace

Accounts::Accounts(Database& db, const Clock& clock, const Crypto& crypto)
    : db_(db), clock_(clock), crypto_(crypto) {}

NewAccount Accounts::createGuest(std::string_view password) {
    const std::string hash = crypto_.hashPassword(password);
    return db_.transaction([&](Tx& tx) {
        // Six digits while they last, then nine: the loop ends long before names run out.
        for (int attempt = 0;; ++attempt) {
            const std::string name = fmt::format("Guest{}", randomDigits(attempt < 20 ? 6 : 9));
            if (auto id = insertUser(tx, clock_.nowMs(), name, name, "", hash, std::nullopt)) {
                return NewAccount{*id, name};
            }
        }
    });
}

NewAccount Accounts::createUser(const Registration& r) {
    const std::string hash = crypto_.hashPassword(r.password);
    return db_.transaction([&](Tx& tx) {
        const auto id =
            insertUser(tx, clock_.nowMs(), r.username, r.name, r.email, hash, std::nullopt);
        if (!id) {
            throw ApiError(codes::kRefused, "Username already taken!");
        }
        return NewAccount{*id, r.username};
    });
}

std::optional<std::int64_t> Accounts::checkPassword(std::string_view username,
                                                    std::string_view password) {
    struct Stored {
        std::int64_t id = 0;
        std::string hash;
    };
    // The row is copied out so that the transaction is over before the password check starts. An
    // unknown user name and a wrong password end in the same empty result.
    const auto stored = db_.transaction([&](Tx& tx) -> std::optional<Stored> {
        auto q = tx.query("SELECT id, password_hash FROM users WHERE username = ?");
        q.bind(username);
        if (!q.next()) {
            return std::nullopt;
        }
        return Stored{q.integer(0), q.text(1)};
    });
    // Verified outside the lock: the hash takes long on purpose.
    if (stored && crypto_.verifyPassword(stored->hash, password)) {
        return stored->id;
    }
    return std::nullopt;
}

std::int64_t Accounts::providerAccount(std::string_view playerName, std::string_view playerId,
                                       std::string_view email) {
    const std::string key = providerKey(playerId);
    auto findByKey = [&](Tx& tx) -> std::optional<std::int64_t> {
        auto q = tx.query("SELECT id FROM users WHERE device_key = ?");
        q.bind(key);
        return q.next() ? std::optional(q.integer(0)) : std::nullopt;
    };
    // Known players leave here, so the slow hash is paid only when no account was found.
    if (const auto known = db_.transaction(findByKey)) {
        return *known;
    }
    const std::string hash = crypto_.hashPassword(playerId);
    return db_.transaction([&](Tx& tx) {
        // Another request may have registered the same provider id while the hash was being
        // computed. Without this second look the loop below would never end, because every insert
        // would clash on the key whatever the name.
        if (const auto known = findByKey(tx)) {
            return *known;
        }
        for (int attempt = 0;; ++attempt) {
            // The first try takes the player name as it is, tries 1 to 19 add four digits and
            // later ones nine. A second Star may become Star4821, with Star still as the display
            // name.
            const std::string username =
                attempt == 0 ? std::string(playerName)
                             : fmt::format("{}{}", playerName, randomDigits(attempt < 20 ? 4 : 9));
            if (auto id = insertUser(tx, clock_.nowMs(), username, playerName, email, hash, key)) {
                return *id;
            }
        }
    });
}

std::string Accounts::startSession(std::int64_t userId) {
    // The database gets only the digest, so the returned string is the one usable copy of the
    // token.
    const std::string token = Crypto::randomToken();
    const std::int64_t now = clock_.nowMs();
    db_.transaction([&](Tx& tx) {
        // Each sign-in also clears out the expired sessions of all users. The strict comparison
        // mirrors the >= in sessionUser: a session exactly kSessionMs old, 86,400,000 ms, is still
        // kept and still valid.
        tx.query("DELETE FROM sessions WHERE created_ms < ?").bind(now - kSessionMs).run();
        tx.query("INSERT INTO sessions (token_digest, id_user, created_ms) VALUES (?, ?, ?)")
            .bind(Crypto::digest(token))
            .bind(userId)
            .bind(now)
            .run();
        tx.query("UPDATE users SET last_login_ms = ? WHERE id = ?").bind(now).bind(userId).run();
    });
    return token;
}

std::optional<std::int64_t> Accounts::sessionUser(std::string_view token) {
    if (token.empty()) {
        return std::nullopt;
    }
    const std::string digest = Crypto::digest(token);
    const std::int64_t now = clock_.nowMs();
    return db_.transaction([&](Tx& tx) -> std::optional<std::int64_t> {
        auto q =
            tx.query("SELECT id_user FROM sessions WHERE token_digest = ? AND created_ms >= ?");
        q.bind(digest).bind(now - kSessionMs);
        return q.next() ? std::optional(q.integer(0)) : std::nullopt;
    });
}

bool Accounts::signedInWithin(std::int64_t userId, std::int64_t ms) {
    const std::int64_t now = clock_.nowMs();
    return db_.transaction([&](Tx& tx) {
        auto q = tx.query("SELECT last_login_ms FROM users WHERE id = ?");
        q.bind(userId);
        // The test for a value above 0 keeps out accounts without a sign-in time, which a very
        // large ms would otherwise let through.
        return q.next() && q.integer(0) > 0 && now - q.integer(0) <= ms;
    });
}

nlohmann::json Accounts::profile(std::int64_t userId) {
    const std::int64_t now = clock_.nowMs();
    const rules::YearMonth today = rules::yearMonthAt(now);
    return db_.transaction([&](Tx& tx) {
        auto user = tx.query(
            "SELECT username, name, email, avatar, jokers, can_edit, score, best_ranking, "
            "games_played, games_won, correct_answers, total_answers FROM users WHERE id = ?");
        user.bind(userId);
        if (!user.next()) {
            throw ApiError(codes::kRefused, "This player does not exist.");
        }
        const std::int64_t score = user.integer(6);
        nlohmann::json p = {{"id_user", userId},
                            {"username", user.text(0)},
                            {"name", user.text(1)},
                            {"email", user.text(2)},
                            {"image", ""},
                            {"avatar", user.integer(3)},
                            {"jokers", user.integer(4)},
                            {"can_edit", user.integer(5)},
                            {"score", score},
                            {"games_played", user.integer(8)},
                            {"games_won", user.integer(9)},
                            {"correct_answers", user.integer(10)},
                            {"total_answers", user.integer(11)}};
        std::int64_t bestRanking = user.integer(7);

        std::int64_t ranking = 0;
        // The rank is one more than the number of players with a strictly higher score, so ties
        // share it: with 500, 300 and 300 both lower players are second. Without points it stays
        // 0.
        if (score > 0) {
            auto q = tx.query("SELECT count(*) FROM users WHERE score > ?");
            q.bind(score).next();
            ranking = q.integer(0) + 1;
            // A stored 0 means no best yet and must not win the min. A stored 5 and a current rank
            // of 3 give 3, which goes into the reply only.
            bestRanking = bestRanking > 0 ? std::min(bestRanking, ranking) : ranking;
        }
        p["ranking"] = ranking;
        p["bestRanking"] = bestRanking;

        auto history = twelveZeros();
        {
            auto q =
                tx.query("SELECT month, points FROM month_scores WHERE id_user = ? AND year = ?");
            q.bind(userId).bind(today.year);
            while (q.next()) {
                history[q.integer(0) - 1] = q.integer(1);
            }
        }
        p["scoreHistory"] = history;
        p["currentMonthScore"] = history[today.month - 1];
        {
            // The max over no rows is NULL, which coalesce turns into 0. Unlike the history, this
            // looks at every year.
            auto q =
                tx.query("SELECT coalesce(max(points), 0) FROM month_scores WHERE id_user = ?");
            q.bind(userId).next();
            p["bestMonthScore"] = q.integer(0);
        }

        auto gameTrophies = twelveZeros();
        std::int64_t gameTotal = 0;
        {
            auto q = tx.query("SELECT year, month, tenths FROM game_trophies WHERE id_user = ?");
            q.bind(userId);
            while (q.next()) {
                gameTotal += q.integer(2);
                if (q.integer(0) == today.year) {
                    gameTrophies[q.integer(1) - 1] = q.integer(2);
                }
            }
        }
        p["trophiesGame"] = gameTrophies;
        p["trophiesGameTotal"] = gameTotal;

        // Month trophies go to a finished month's first three, worked out from the scores.
        auto monthTrophies = twelveZeros();
        std::int64_t monthTotal = 0;
        {
            // The inner count is how many players beat this one in the same month, so 0 becomes
            // place 1 and ties share a place. Year * 12 + month puts months in one sequence:
            // December 2024 is 24300 and January 2025 is 24301, so the strict comparison drops
            // just the running month onwards.
            auto q = tx.query(
                "SELECT m.year, m.month, (SELECT count(*) FROM month_scores o WHERE o.year = "
                "m.year AND o.month = m.month AND o.points > m.points) FROM month_scores m "
                "WHERE m.id_user = ? AND m.points > 0 AND m.year * 12 + m.month < ?");
            q.bind(userId).bind(today.year * 12 + today.month);
            while (q.next()) {
                const int tenths = rules::trophyTenths(static_cast<int>(q.integer(2)) + 1);
                monthTotal += tenths;
                if (q.integer(0) == today.year) {
                    monthTrophies[q.integer(1) - 1] = tenths;
                }
            }
        }
        p["trophiesMonth"] = monthTrophies;
        p["trophiesMonthTotal"] = monthTotal;
        p["time"] = {{"timestamp", now / 1000}};
        return p;
    });
}

std::string Accounts::username(std::int64_t userId) {
    return db_.transaction([&](Tx& tx) {
        auto q = tx.query("SELECT username FROM users WHERE id = ?");
        q.bind(userId);
        return q.next() ? q.text(0) : std::string();
    });
}

void Accounts::changeNameOnce(std::int64_t userId, std::string_view name) {
    // Both checks and the update share one transaction, so two requests at once cannot both spend
    // the change or take the same name.
    db_.transaction([&](Tx& tx) {
        {
            auto q = tx.query("SELECT can_edit FROM users WHERE id = ?");
            q.bind(userId);
            if (!q.next() || q.integer(0) == 0) {
                throw ApiError(codes::kRefused, "Your free name change is already used.");
            }
        }
        {
            // The player's own row is left out, so the new name may equal their own user name.
            // COLLATE NOCASE applies to the display name and folds ASCII letters only: STAR
            // clashes with Star.
            auto q = tx.query(
                "SELECT 1 FROM users WHERE id <> ? AND (name = ? COLLATE NOCASE OR username = ?)");
            q.bind(userId).bind(name).bind(name);
            if (q.next()) {
                throw ApiError(codes::kRefused, "That name is already taken!");
            }
        }
        tx.query("UPDATE users SET name = ?, can_edit = 0 WHERE id = ?")
            .bind(name)
            .bind(userId)
            .run();
    });
}

}  // namespace devserver
