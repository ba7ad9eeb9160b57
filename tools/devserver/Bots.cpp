/*
 * Keeps a list of simulated players and lets them answer the running round. prepare matches slot
 * numbers to stored account ids, signs up an account for a slot without one, and derives skill and
 * pace from the slot. answer then picks a level for a bot, looks up the question and saves a drawn
 * result through rounds_. It does nothing until prepare has filled the list.
 */
#include "Bots.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ApiError.h"
#include "Crypto.h"
#include "GameRules.h"

namespace devserver {
namespace {

using Tx = Database::Transaction;

constexpr std::array kNames = {"Tiki Taka",  "Rabona",  "Panenka",      "Nutmeg",  "Golazo",
                               "Libero",     "Regista", "False Nine",   "Sweeper", "Volante",
                               "Catenaccio", "Trivela", "Bicycle Kick", "Top Bin", "Hat Trick"};

/// A uniform draw from 0 to 1.
double unit() {
    constexpr std::uint32_t kSteps = 1'000'000;
    return Crypto::uniform(kSteps) / static_cast<double>(kSteps);
}

/// A bot keeps its character across restarts: it comes from its slot alone.
Bots::Bot characterOf(int slot, std::int64_t userId) {
    // The modulo spreads neighbouring slots over ten skills from 0.3 to 0.9: slot 1 gives 0.3 +
    // 0.6 * 7 / 9, about 0.77, and slot 2 about 0.57. The pace runs from 1 to 4 seconds in
    // half-second steps.
    const double skill = 0.3 + 0.6 * ((slot * 7) % 10) / 9.0;
    const double seconds = 1.0 + 0.5 * ((slot * 3) % 7);
    return {userId, skill, seconds};
}

std::string nameOf(int slot) {
    const std::string base = kNames[slot % kNames.size()];
    // Slots past the 15 names reuse them with a number: slot 15 becomes "Tiki Taka 2" and slot 31
    // "Rabona 3".
    return slot < static_cast<int>(kNames.size())
               ? base
               : base + " " + std::to_string(slot / kNames.size() + 1);
}

}  // namespace

Bots::Bots(Database& db, Accounts& accounts, Rounds& rounds)
    : db_(db), accounts_(accounts), rounds_(rounds) {}

void Bots::prepare(int count) {
    count = std::clamp(count, 0, kMaxBots);
    // The rows are copied out so that this transaction ends before the loop below: signUp opens
    // its own, and the connection's mutex is not recursive.
    auto known = db_.transaction([&](Tx& tx) {
        auto q = tx.query("SELECT slot, id_user FROM bots WHERE slot < ? ORDER BY slot");
        q.bind(count);
        std::vector<std::pair<int, std::int64_t>> rows;
        while (q.next()) {
            rows.emplace_back(static_cast<int>(q.integer(0)), q.integer(1));
        }
        return rows;
    });
    bots_.clear();
    auto row = known.begin();
    for (int slot = 0; slot < count; ++slot) {
        // Both sides ascend by slot, so the row advances just on a match. With slots 0 and 2
        // stored and a count of 3, only slot 1 is signed up.
        const bool stored = row != known.end() && row->first == slot;
        bots_.push_back(characterOf(slot, stored ? (row++)->second : signUp(slot)));
    }
}

std::int64_t Bots::signUp(int slot) {
    // Nobody can sign in as a bot: its password is drawn and forgotten.
    const NewAccount account = accounts_.createGuest(Crypto::randomToken());
    try {
        accounts_.changeNameOnce(account.id, nameOf(slot));
    } catch (const ApiError&) {
        // The name is a player's already: the bot keeps its guest name.
    }
    db_.transaction([&](Tx& tx) {
        tx.query("INSERT INTO bots (slot, id_user) VALUES (?, ?)")
            .bind(slot)
            .bind(account.id)
            .run();
    });
    return account.id;
}

void Bots::answer(std::int64_t roundId, int number) {
    // A call that comes after the round has changed is dropped here.
    if (bots_.empty() || rounds_.currentRoundId() != roundId) {
        return;
    }
    const std::vector<RoundQuestion> set = rounds_.questions(roundId);
    // The level lies within one step of 1 + 4 * skill before rounding: skill 0.3 draws from 1.2 to
    // 3.2, so levels 1 to 3.
    for (const Bot& bot : bots_) {
        // Stronger bots dare higher levels; a level above their skill is answered less often.
        const int level = std::clamp(
            static_cast<int>(std::lround(1 + bot.skill * 4 + unit() * 2 - 1)), 1, rules::kLevels);
        const auto question = std::find_if(set.begin(), set.end(), [&](const RoundQuestion& q) {
            return q.level == level && q.number == number;
        });
        if (question == set.end()) {
            continue;
        }
        // Skill 0.3 at level 3 gives a chance of 0.45; skill 0.9 at level 1 gives 1.25, capped at
        // 0.95, so even the best bot can miss.
        const double chance = std::clamp(bot.skill + 0.45 - 0.1 * level, 0.1, 0.95);
        const double seconds =
            std::clamp(bot.seconds + (unit() - 0.5) * 2.0, 0.3, rules::kMaxAnswerSeconds);
        rounds_.saveAnswer(bot.userId, {question->questionId, level,
                                        std::round(seconds * 100) / 100, unit() < chance});
    }
}

}  // namespace devserver
