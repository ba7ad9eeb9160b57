/*
 * Runs a round's data from the draw of its questions to the final results, with all state in the
 * database. The first call that needs a round opens it through openLocked(); answers and jokers
 * then gather in their own tables, and standings() sums them up for the live ranking, the points
 * display and settle(). Settling turns those sums into results, scores, month points and trophies,
 * once per round. From then on saveAnswer() refuses the round and ranking() reads the stored
 * results. The helpers taking a Tx work inside the caller's transaction.
 */
#include "Rounds.h"

#include <algorithm>

#include "ApiError.h"
#include "Crypto.h"
#include "GameRules.h"

namespace devserver {
namespace {

using Tx = Database::Transaction;

// One player's sums over the answers of a round; the points are without the bonus, which is worked
// out on settling.
struct Standing {
    std::int64_t userId = 0;
    std::string name;
    std::int64_t points = 0;
    std::int64_t answers = 0;
    std::int64_t correct = 0;
    std::int64_t jokers = 0;
};

/// The live standings of a round, best first; ties go to the quicker player. -1: no limit.
std::vector<Standing> standings(Tx& tx, std::int64_t roundId, int limit) {
    // Built from the answers, so a player who joined the round without answering does not appear.
    // Ties go first to the smaller sum of answer times and then to the lower id, so the order is
    // fixed and each player gets a position of his own.
    auto q = tx.query(
        "SELECT a.id_user, u.name, sum(a.points), count(*), sum(a.is_correct), "
        "coalesce(j.used, 0) FROM answers a JOIN users u ON u.id = a.id_user "
        "LEFT JOIN round_jokers j ON j.id_round = a.id_round AND j.id_user = a.id_user "
        "WHERE a.id_round = ? GROUP BY a.id_user "
        "ORDER BY sum(a.points) DESC, sum(a.answer_time) ASC, a.id_user ASC LIMIT ?");
    q.bind(roundId).bind(limit);
    std::vector<Standing> rows;
    while (q.next()) {
        rows.push_back(
            {q.integer(0), q.text(1), q.integer(2), q.integer(3), q.integer(4), q.integer(5)});
    }
    return rows;
}

/// `count` distinct ids drawn uniformly from `ids`.
std::vector<int> draw(std::vector<int> ids, int count) {
    const int n = static_cast<int>(ids.size());
    // A partial shuffle: step i swaps a random id from the rest of the list into slot i, and slots
    // already filled are not touched again. That keeps the picks distinct and stops after `count`
    // steps. The list came by value, so the bank's own order stays as it is.
    for (int i = 0; i < count && i < n; ++i) {
        const int j = i + static_cast<int>(Crypto::uniform(static_cast<std::uint32_t>(n - i)));
        std::swap(ids[i], ids[j]);
    }
    // With fewer ids than asked for, all of them are returned.
    ids.resize(std::min(count, n));
    return ids;
}

void openLocked(Tx& tx, const QuestionBank& bank, std::int64_t roundId) {
    tx.query("INSERT OR IGNORE INTO rounds (id) VALUES (?)").bind(roundId).run();
    // No change means that the round row was already there, so its questions stay as first drawn.
    // This makes the function fit to be called before each use of a round, and all players see the
    // same set.
    if (tx.changes() == 0) {
        return;
    }
    for (int level = 1; level <= rules::kLevels; ++level) {
        const auto picked = draw(bank.idsOfLevel(level), rules::kQuestionsPerLevel);
        for (std::size_t i = 0; i < picked.size(); ++i) {
            tx.query(
                  "INSERT INTO round_questions (id_round, level, number, id_question) "
                  "VALUES (?, ?, ?, ?)")
                .bind(roundId)
                .bind(level)
                .bind(i + 1)
                .bind(picked[i])
                .run();
        }
    }
}

bool isSettled(Tx& tx, std::int64_t roundId) {
    auto q = tx.query("SELECT settled FROM rounds WHERE id = ?");
    q.bind(roundId);
    // A round without a row counts as not settled.
    return q.next() && q.integer(0) != 0;
}

void addToPlayer(Tx& tx, std::int64_t roundId, int position, int players, const Standing& s) {
    // A player who answered but scored nothing still gets a result row, a game played and his
    // answers counted, but no bonus, win or trophy, even at position 1.
    const bool scored = s.points > 0;
    const int bonus = scored ? rules::roundBonus(position, players) : 0;
    const bool won = scored && position == 1;
    // The total with the bonus goes to the result, the user's score and the month;
    // best_round_score below takes the bare points. With 120 points and a bonus of 30, the score
    // grows by 150 and the best round is compared with 120.
    const std::int64_t total = s.points + bonus;
    tx.query(
          "INSERT INTO round_results (id_round, id_user, position, score, bonus, joker, answers, "
          "correct_answers) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(roundId)
        .bind(s.userId)
        .bind(position)
        .bind(total)
        .bind(bonus)
        .bind(s.jokers)
        .bind(s.answers)
        .bind(s.correct)
        .run();
    // A round win also earns a joker back.
    tx.query(
          "UPDATE users SET score = score + ?, games_played = games_played + 1, "
          "games_won = games_won + ?, correct_answers = correct_answers + ?, "
          "total_answers = total_answers + ?, best_round_score = max(best_round_score, ?), "
          "jokers = jokers + ? WHERE id = ?")
        .bind(total)
        .bind(won)
        .bind(s.correct)
        .bind(s.answers)
        .bind(s.points)
        .bind(won)
        .bind(s.userId)
        .run();
    // Taken from the round's start, so a round that runs over the end of a month, or is settled
    // late, counts for the month in which it began.
    const rules::YearMonth month = rules::yearMonthAt(rules::roundStartMs(roundId));
    if (total > 0) {
        tx.query(
              "INSERT INTO month_scores (id_user, year, month, points) VALUES (?, ?, ?, ?) "
              "ON CONFLICT (id_user, year, month) DO UPDATE SET points = points + excluded.points")
            .bind(s.userId)
            .bind(month.year)
            .bind(month.month)
            .bind(total)
            .run();
    }
    // Zero tenths skip the block, so no empty trophy row is written. Later trophies in the same
    // month add to the row.
    if (const int tenths = scored ? rules::trophyTenths(position) : 0) {
        tx.query(
              "INSERT INTO game_trophies (id_user, year, month, tenths) VALUES (?, ?, ?, ?) "
              "ON CONFLICT (id_user, year, month) DO UPDATE SET tenths = tenths + excluded.tenths")
            .bind(s.userId)
            .bind(month.year)
            .bind(month.month)
            .bind(tenths)
            .run();
    }
}

void updateBestRanking(Tx& tx, std::int64_t userId) {
    // The rank is one more than the number of users with a higher score. A smaller rank is better
    // and 0 stands for none yet: with three users ahead the rank is 4, which replaces 0 or 6 but
    // leaves 2 alone.
    tx.query(
          "UPDATE users SET best_ranking = (SELECT count(*) + 1 FROM users o WHERE o.score > "
          "users.score) WHERE id = ? AND score > 0 AND (best_ranking = 0 OR best_ranking > "
          "(SELECT count(*) + 1 FROM users o WHERE o.score > users.score))")
        .bind(userId)
        .run();
}

}  // namespace

Rounds::Rounds(Database& db, const QuestionBank& bank, const Clock& clock)
    : db_(db), bank_(bank), clock_(clock) {}

std::int64_t Rounds::currentRoundId() const {
    return rules::roundIdAt(clock_.nowMs());
}

void Rounds::open(std::int64_t roundId) {
    db_.transaction([&](Tx& tx) { openLocked(tx, bank_, roundId); });
}

std::vector<RoundQuestion> Rounds::questions(std::int64_t roundId) {
    // Without this check the call would draw the questions of a coming round and hand them out
    // early. The running round and past ones pass.
    if (roundId > currentRoundId()) {
        throw ApiError(codes::kRefused, "This round has not started yet.");
    }
    return db_.transaction([&](Tx& tx) {
        // A request may arrive before anyone has called open(), so the round is opened here if
        // needed.
        openLocked(tx, bank_, roundId);
        auto q = tx.query(
            "SELECT level, number, id_question FROM round_questions WHERE id_round = ? "
            "ORDER BY level, number");
        q.bind(roundId);
        std::vector<RoundQuestion> set;
        while (q.next()) {
            set.push_back({static_cast<int>(q.integer(0)), static_cast<int>(q.integer(1)),
                           static_cast<int>(q.integer(2))});
        }
        return set;
    });
}

AnswerResult Rounds::saveAnswer(std::int64_t userId, const Answer& answer) {
    // The round comes from the clock and not from the caller, so an answer sent just after a
    // boundary is held against the new round's questions.
    const std::int64_t roundId = currentRoundId();
    const int points = rules::answerPoints(answer.level, answer.seconds, answer.correct);
    return db_.transaction([&](Tx& tx) {
        openLocked(tx, bank_, roundId);
        // Checked in the same transaction as the insert, so that no answer slips in after the
        // standings were summed up.
        if (isSettled(tx, roundId)) {
            throw ApiError(codes::kRefused, "This round is over.");
        }
        // The level must match as well, because the points were worked out from it.
        auto found = tx.query(
            "SELECT number FROM round_questions WHERE id_round = ? AND id_question = ? "
            "AND level = ?");
        found.bind(roundId).bind(answer.questionId).bind(answer.level);
        if (!found.next()) {
            throw ApiError(codes::kRefused, "This question is not part of the running round.");
        }
        const std::int64_t number = found.integer(0);
        tx.query(
              "INSERT OR IGNORE INTO answers (id_round, id_user, number, id_question, level, "
              "answer_time, is_correct, points) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .bind(roundId)
            .bind(userId)
            .bind(number)
            .bind(answer.questionId)
            .bind(answer.level)
            .bind(answer.seconds)
            .bind(answer.correct)
            .bind(points)
            .run();
        // The first answer to a number stands. If it brought 40 points, a repeat changes nothing
        // and returns {false, 40}. changes() speaks of the latest statement, so it must be read
        // before another one writes.
        if (tx.changes() == 1) {
            return AnswerResult{true, points};
        }
        // Looked up by number without the level: this relies on a player having one answer per
        // number in a round, whatever level it was given at.
        auto kept = tx.query(
            "SELECT points FROM answers WHERE id_round = ? AND id_user = ? AND number = ?");
        kept.bind(roundId).bind(userId).bind(number).next();
        return AnswerResult{false, static_cast<int>(kept.integer(0))};
    });
}

std::int64_t Rounds::useJoker(std::int64_t userId) {
    const std::int64_t roundId = currentRoundId();
    return db_.transaction([&](Tx& tx) {
        // Checks and takes the joker in a single statement, so the count cannot fall below zero.
        tx.query("UPDATE users SET jokers = jokers - 1 WHERE id = ? AND jokers > 0")
            .bind(userId)
            .run();
        if (tx.changes() == 1) {
            // Reached just when a joker was taken. The round is opened first, so that the use is
            // recorded for a round that exists.
            openLocked(tx, bank_, roundId);
            tx.query(
                  "INSERT INTO round_jokers (id_round, id_user, used) VALUES (?, ?, 1) "
                  "ON CONFLICT (id_round, id_user) DO UPDATE SET used = used + 1")
                .bind(roundId)
                .bind(userId)
                .run();
        }
        // Read back after the update: a player with 2 jokers gets 1, one with none gets 0 and no
        // use is recorded. An unknown user gets 0 too.
        auto q = tx.query("SELECT jokers FROM users WHERE id = ?");
        q.bind(userId);
        return q.next() ? q.integer(0) : 0;
    });
}

nlohmann::json Rounds::ranking(std::int64_t roundId, int limit) {
    return db_.transaction([&](Tx& tx) {
        auto rows = nlohmann::json::array();
        // Until settling, the rows come straight from the answers and the bonus is 0. Afterwards
        // they come from round_results, where the score already includes the bonus, so a reader
        // must not add it again. Both branches have to give the same keys.
        if (!isSettled(tx, roundId)) {
            for (const Standing& s : standings(tx, roundId, limit)) {
                rows.push_back({{"id", s.userId},
                                {"name", s.name},
                                {"score", s.points},
                                {"bonus", 0},
                                {"joker", s.jokers},
                                {"answers", s.answers},
                                {"correct_answers", s.correct}});
            }
            return rows;
        }
        auto q = tx.query(
            "SELECT r.id_user, u.name, r.score, r.bonus, r.joker, r.answers, r.correct_answers "
            "FROM round_results r JOIN users u ON u.id = r.id_user WHERE r.id_round = ? "
            "ORDER BY r.position LIMIT ?");
        q.bind(roundId).bind(limit);
        while (q.next()) {
            rows.push_back({{"id", q.integer(0)},
                            {"name", q.text(1)},
                            {"score", q.integer(2)},
                            {"bonus", q.integer(3)},
                            {"joker", q.integer(4)},
                            {"answers", q.integer(5)},
                            {"correct_answers", q.integer(6)}});
        }
        return rows;
    });
}

nlohmann::json Rounds::points(std::int64_t roundId, std::int64_t userId) {
    return db_.transaction([&](Tx& tx) {
        // Read without a limit, since the promotion position depends on how many players there are
        // and the user may stand anywhere in the list. The points stay without bonus even after
        // the round is settled.
        const auto rows = standings(tx, roundId, -1);
        // Stays 0 for a user who has not answered in this round.
        std::int64_t mine = 0;
        for (const Standing& s : rows) {
            if (s.userId == userId) {
                mine = s.points;
            }
        }
        const int players = static_cast<int>(rows.size());
        // The promotion position counts from 1 and the rows from 0, so position 3 reads row 2.
        // With no players there is no row to read and both values are 0.
        return nlohmann::json{
            {"my_score", mine},
            {"leader_score", rows.empty() ? 0 : rows.front().points},
            {"promotion_zone",
             rows.empty() ? 0 : rows[rules::promotionPosition(players) - 1].points}};
    });
}

bool Rounds::settle(std::int64_t roundId) {
    return db_.transaction([&](Tx& tx) {
        // A round nobody opened still needs a row for the settled mark. No questions are drawn for
        // it, and as openLocked() will find the row, its set stays empty.
        tx.query("INSERT OR IGNORE INTO rounds (id) VALUES (?)").bind(roundId).run();
        // A second call stops here and returns false, so the points, wins and trophies are not
        // added twice.
        if (isSettled(tx, roundId)) {
            return false;
        }
        const auto rows = standings(tx, roundId, -1);
        const int players = static_cast<int>(rows.size());
        for (int i = 0; i < players; ++i) {
            addToPlayer(tx, roundId, i + 1, players, rows[i]);
        }
        // A loop of its own, because a ranking compares a user with all others: it has to wait
        // until each player's new score is stored, or those handled early would be ranked against
        // old scores.
        for (const Standing& s : rows) {
            updateBestRanking(tx, s.userId);
        }
        // Set in the same transaction as the awards, so that the mark and the points are stored
        // together.
        tx.query("UPDATE rounds SET settled = 1 WHERE id = ?").bind(roundId).run();
        return true;
    });
}

}  // namespace devserver
