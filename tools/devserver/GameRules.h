#pragma once
// The game's numbers in one place: the round clock, the points formula, levels, bonuses,
// trophies, avatars and the configuration the sign-in reply carries.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>

namespace devserver::rules {

inline constexpr int kLevels = 6;
inline constexpr int kQuestionsPerLevel = 5;
inline constexpr std::int64_t kRoundMs = 120'000;
inline constexpr double kMaxAnswerSeconds = 6.0;
inline constexpr int kStartingJokers = 3;

/// Rounds start whenever the time since 1970 is a whole number of rounds: the round id is
/// that number, so every part of the server agrees on it from the clock alone.
std::int64_t roundIdAt(std::int64_t ms);
std::int64_t roundStartMs(std::int64_t roundId);

/// The client's formula: level × 10, less 1.66 per second after the first 0.4 s.
int answerPoints(int level, double seconds, bool correct);

/// Score thresholds of the levels, lowest first.
std::span<const int> levelThresholds();
/// The level the client shows for a score: the index of the first threshold not below it.
int levelForScore(std::int64_t score);

/// Bonus points for a round position among `players` who scored.
int roundBonus(int position, int players);
/// The position whose score is the promotion zone's edge: the top half of the players.
int promotionPosition(int players);

/// Trophies are counted in tenths: a round's first three get 10, 5 and 3; so do a month's.
int trophyTenths(int position);

struct YearMonth {
    int year;
    int month;  // 1 to 12
};
YearMonth yearMonthAt(std::int64_t ms);

/// [name, picture file] pairs of the package's avatar pictures; the first is the default.
nlohmann::json avatars();
int avatarCount();
/// The eleven configuration keys of the sign-in reply.
nlohmann::json configs();

}  // namespace devserver::rules
