/*
 * Turns clock times, scores and finishing places into rounds, points, levels, bonuses and
 * trophies, from fixed tables and constants. No function keeps state, so calls may come in any
 * order. The bonus constants feed both roundBonus and configs, so what clients are told and what a
 * round pays change together.
 */
#include "GameRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

namespace devserver::rules {
namespace {

constexpr std::array kThresholds = {0,     100,   250,   500,   1000,  1750,   2750,  4000,  5500,
                                    7500,  10000, 13000, 16500, 20500, 25000,  30000, 36000, 43000,
                                    51000, 60000, 70000, 82000, 95000, 110000, 130000};

constexpr std::array<std::array<const char*, 2>, 9> kAvatars = {{
    {"Rookie", "Avatar00.png"},
    {"Striker", "Avatar01.png"},
    {"Keeper", "Avatar02.png"},
    {"Playmaker", "Avatar03.png"},
    {"Defender", "Avatar04.png"},
    {"Winger", "Avatar05.png"},
    {"Captain", "Avatar06.png"},
    {"Coach", "Avatar07.png"},
    {"Legend", "Avatar08.png"},
}};

constexpr int kWinnerBonus = 30;
constexpr int kTopBonus = 20;
constexpr int kMiddleBonus = 10;
constexpr double kTopShare = 0.25;

}  // namespace

// Integer division drops the part of a round already played: 250000 ms lies in round 2, which
// began at 240000.
std::int64_t roundIdAt(std::int64_t ms) {
    return ms / kRoundMs;
}

std::int64_t roundStartMs(std::int64_t roundId) {
    return roundId * kRoundMs;
}

// The deduction is rounded down before it is taken: level 3 after 2.4 s gives 30 - floor(3.32) =
// 27. At kMaxAnswerSeconds level 1 still earns 10 - 9 = 1.
int answerPoints(int level, double seconds, bool correct) {
    if (!correct) {
        return 0;
    }
    return level * 10 - static_cast<int>(std::floor(std::max(seconds - 0.4, 0.0) * 1.66));
}

std::span<const int> levelThresholds() {
    return kThresholds;
}

int levelForScore(std::int64_t score) {
    for (std::size_t i = 0; i < kThresholds.size(); ++i) {
        if (kThresholds[i] >= score) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(score / 10000 + 9);
}

// Tested from best to worst, so a lone player gets the winner's bonus. With 5 players the top
// share reaches place ceil(1.25) = 2 and the middle place 3; places 4 and 5 get nothing.
int roundBonus(int position, int players) {
    if (position == 1) {
        return kWinnerBonus;
    }
    if (position <= static_cast<int>(std::ceil(players * kTopShare))) {
        return kTopBonus;
    }
    return position <= promotionPosition(players) ? kMiddleBonus : 0;
}

int promotionPosition(int players) {
    return (players + 1) / 2;
}

int trophyTenths(int position) {
    switch (position) {
        case 1:
            return 10;
        case 2:
            return 5;
        case 3:
            return 3;
        default:
            return 0;
    }
}

YearMonth yearMonthAt(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm counts years from 1900 and months from 0.
    return {utc.tm_year + 1900, utc.tm_mon + 1};
}

nlohmann::json avatars() {
    auto list = nlohmann::json::array();
    for (const auto& [name, file] : kAvatars) {
        // Two plain strings become a JSON array; the list in configs() becomes an object because
        // its elements are all key and value pairs.
        list.push_back({name, file});
    }
    return list;
}

int avatarCount() {
    return static_cast<int>(kAvatars.size());
}

nlohmann::json configs() {
    return {{"max_rooms", 1},
            {"room_opens_1", 0},
            {"room_opens_2", 0},
            {"round_top_bonnus", kTopBonus},
            {"round_middle_bonnus", kMiddleBonus},
            {"level_offset", 0},
            {"debug", false},
            {"round_winner_bonnus", kWinnerBonus},
            {"question_per_round", kQuestionsPerLevel},
            {"room_loop", kRoundMs / 1000},
            {"round_top_separator", kTopShare}};
}

}  // namespace devserver::rules
