#pragma once
// The simulated players: guest accounts kept in the database (a restart reuses them) that
// answer each question of the running round through the round code, each with a steady skill
// and pace of its own, so rankings look alive when one person plays.

#include <cstdint>
#include <vector>

#include "Accounts.h"
#include "Database.h"
#include "Rounds.h"

namespace devserver {

class Bots {
  public:
    static constexpr int kMaxBots = 50;

    struct Bot {
        std::int64_t userId = 0;
        double skill = 0;    // 0 to 1: the level chosen and the share of right answers
        double seconds = 0;  // the usual answer time
    };

    Bots(Database& db, Accounts& accounts, Rounds& rounds);

    /// Signs up the bots the database lacks, up to `count` (at most kMaxBots); throws on
    /// database errors.
    void prepare(int count);
    int count() const { return static_cast<int>(bots_.size()); }
    const std::vector<Bot>& bots() const { return bots_; }

    /// Every bot answers question `number` (1 to 5) of round `roundId`, while it runs.
    void answer(std::int64_t roundId, int number);

  private:
    std::int64_t signUp(int slot);

    Database& db_;
    Accounts& accounts_;
    Rounds& rounds_;
    std::vector<Bot> bots_;
};

}  // namespace devserver
