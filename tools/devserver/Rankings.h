#pragma once
// The ranking tables, the league of a player's friends, and the list of users to befriend.

#include <nlohmann/json.hpp>

#include <cstdint>

#include "Clock.h"
#include "Database.h"

namespace devserver {

/// The five global tables: total points, round wins (cups), this month's points, the best
/// round without bonus, and the share of correct answers (pro) of players with 10 answers.
enum class RankTable { Points, Cups, Month, Round, Pro };

class Rankings {
  public:
    static constexpr int kProMinAnswers = 10;
    static constexpr int kUsersListLimit = 500;

    Rankings(Database& db, const Clock& clock);

    /// Rows {id_user, ranking, level, name, points}, best first; `ranking` is 0 for a row with
    /// nothing to rank, which the client numbers itself.
    nlohmann::json table(RankTable table, int limit);
    /// The player and the friends, by points, each with the global points ranking.
    nlohmann::json friendsTable(std::int64_t userId, int limit);
    /// Everybody else, {id_user, name, isFriend}.
    nlohmann::json usersList(std::int64_t userId);

    /// Throws ApiError for an unknown friend or the player himself.
    void addFriend(std::int64_t userId, std::int64_t friendId);
    void removeFriend(std::int64_t userId, std::int64_t friendId);

  private:
    Database& db_;
    const Clock& clock_;
};

}  // namespace devserver
