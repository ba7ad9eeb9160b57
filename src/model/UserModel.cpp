/*
 * Merges server replies into the player's record and derives the whole trophies, the share of
 * correct answers, the level and the Android achievements from them. update() copies the plain
 * keys first, because the later steps read the fields just written, and then announces the change
 * through CentralEventSystem. Levels come from MainModel::levels, so a score merged while that
 * table is empty is judged by the 10000-point rule alone.
 */
#include "model/UserModel.h"

#include <cmath>
#include <functional>
#include <utility>

#include "controllers/GooglePlay.h"
#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "model/DeviceClock.h"
#include "model/MainModel.h"
#include "model/ReplyValue.h"

namespace {

using json = nlohmann::json;
using Copy = std::function<void(UserModel&, const json&)>;

// Captures a pointer to the member, so one function serves every integer field in the table below.
Copy intField(int UserModel::*field) {
    return [field](UserModel& user, const json& value) { user.*field = ReplyValue::toInt(value); };
}
Copy numberField(double UserModel::*field) {
    return
        [field](UserModel& user, const json& value) { user.*field = ReplyValue::toNumber(value); };
}
Copy textField(std::string UserModel::*field) {
    return [field](UserModel& user, const json& value) { user.*field = ReplyValue::toText(value); };
}
Copy flagField(bool UserModel::*field) {
    // The value is not looked at, because copyKeys calls a rule only for a truthy member. A reply
    // can therefore set the flag but not clear it.
    return [field](UserModel& user, const json&) { user.*field = true; };
}

/// The reply keys in the order they are applied; of several keys feeding one field the last
/// truthy one wins.
const std::vector<std::pair<const char*, Copy>>& copyRule() {
    // The order of the entries matters: a reply with score 100 and overallScore 250 leaves the
    // score at 250.
    static const std::vector<std::pair<const char*, Copy>> rule = {
        {"id_user", intField(&UserModel::id)},
        {"name", textField(&UserModel::name)},
        {"username", textField(&UserModel::username)},
        {"email", textField(&UserModel::email)},
        {"password", textField(&UserModel::password)},
        {"id_country", intField(&UserModel::country)},
        {"score", intField(&UserModel::score)},
        {"scoreHistory", [](UserModel& user, const json& value) { user.scoreHistory = value; }},
        {"points", intField(&UserModel::score)},
        {"currentScore", intField(&UserModel::score)},
        {"overallScore", intField(&UserModel::score)},
        {"bestMonthScore", intField(&UserModel::bestMonthScore)},
        {"currentMonthScore", intField(&UserModel::currentMonthScore)},
        {"points_month", intField(&UserModel::currentMonthScore)},
        {"points_month_best", intField(&UserModel::bestMonthScore)},
        {"access_level", intField(&UserModel::privilege)},
        {"ranking", intField(&UserModel::ranking)},
        {"currentRanking", intField(&UserModel::ranking)},
        {"bestRanking", intField(&UserModel::bestRanking)},
        {"ranking_best", intField(&UserModel::bestRanking)},
        {"level", intField(&UserModel::level)},
        {"available", flagField(&UserModel::available)},
        {"isfriend", flagField(&UserModel::isfriend)},
        {"image", textField(&UserModel::image)},
        {"jokers", numberField(&UserModel::jokers)},
        {"avatar", intField(&UserModel::avatar)},
        {"can_edit", numberField(&UserModel::can_edit)},
        {"games_played", intField(&UserModel::gamesPlayed)},
        {"games_won", intField(&UserModel::gamesWon)},
        {"correct_answers", numberField(&UserModel::correctAnswers)},
        {"total_answers", numberField(&UserModel::totalAnswers)},
    };
    return rule;
}

/// Twelve months of whole trophies from the server's tenths, each month's remainder carried
/// into the next; what is left after December is dropped.
std::vector<int> wholeTrophies(const json& tenths) {
    // The result has twelve entries whatever arrives: missing months count as 0, and entries past
    // the twelfth are not read.
    std::vector<int> months(12, 0);
    int carry = 0;
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (tenths.is_array() && i < tenths.size() && ReplyValue::truthy(tenths[i])) {
            carry += ReplyValue::toInt(tenths[i]);
        }
        // Tenths of 7, 6 and 12 give 0, 1 and 1 trophies: 7 is too few, 13 yields one and carries
        // 3, and 15 yields one and carries 5.
        if (carry >= 10) {
            months[i] = carry / 10;
            carry -= months[i] * 10;
        }
    }
    return months;
}

int tenthsToWhole(const json& value) {
    // Rounds down, so 27 tenths give 2. A value that is no number becomes NaN and ends as 0.
    return ReplyValue::toInt(std::floor(ReplyValue::toNumber(value) / 10));
}

}  // namespace

void UserModel::update(const json& data) {
    if (data.is_null()) {
        return;
    }
    copyKeys(data);
    applyTrophies(data);
    // The counts may stem from an earlier update when this reply lacks them. The test avoids a
    // division by zero and leaves the old share in place.
    if (totalAnswers > 0) {
        gamesPercent = correctAnswers / totalAnswers;
    }
    applyMonthScore(data);
    // Replaces the level copied from the reply; the score alone decides.
    level = calcLevel(score);
    ZulmoEvent updated(ZulmoEvent::PROFILE_UPDATED);
    // Sent once the fields are merged, but before invalidated is cleared and the achievements are
    // checked.
    CentralEventSystem::singleton().dispatchEvent(updated);
    invalidated = false;
    // checkAchievement brings oldLevel up to date, so further updates at the same level ask for
    // nothing.
    if (level != oldLevel) {
        checkAchievement();
    }
}

void UserModel::copyKeys(const json& data) {
    for (const auto& [key, copy] : copyRule()) {
        // An absent or falsy member leaves its field alone, which lets partial replies merge. A
        // score of 0 in a reply therefore does not overwrite the old one.
        if (const auto* value = ReplyValue::truthyMember(data, key)) {
            copy(*this, *value);
        }
    }
}

void UserModel::applyTrophies(const json& data) {
    if (const auto* value = ReplyValue::truthyMember(data, "trophiesGameTotal")) {
        trophiesGameTotal = tenthsToWhole(*value);
    }
    if (const auto* value = ReplyValue::truthyMember(data, "trophiesMonthTotal")) {
        trophiesMonthTotal = tenthsToWhole(*value);
    }
    // Only an absent or null member keeps the old months. Any other value replaces them, and one
    // that is no list gives twelve zeros.
    const auto* month = ReplyValue::member(data, "trophiesMonth");
    if (month && !month->is_null()) {
        trophiesMonth = wholeTrophies(*month);
    }
    const auto* game = ReplyValue::member(data, "trophiesGame");
    if (game && !game->is_null()) {
        trophiesGame = wholeTrophies(*game);
    }
}

void UserModel::applyMonthScore(const json& data) {
    // Looks at the reply's keys and not at the field, so a month score kept from an earlier reply
    // is not written into the history again.
    const bool monthScoreGiven = ReplyValue::truthyMember(data, "currentMonthScore") ||
                                 ReplyValue::truthyMember(data, "points_month");
    // Exactly twelve entries are required, so the month index of 0 to 11 is in range.
    if (monthScoreGiven && scoreHistory.is_array() && scoreHistory.size() == 12) {
        const auto month = static_cast<std::size_t>(DeviceClock::month(DeviceClock::now()));
        scoreHistory[month] = currentMonthScore;
    }
}

UserModel::UserModel(UserController* controller) : controller_(controller) {}

void UserModel::reset() {
    id = -1;
    name = username = email = password = "";
    country = score = privilege = ranking = level = 0;
    available = isfriend = false;
    gamesPlayed = gamesWon = 0;
    gamesPercent = jokers = can_edit = 0;
    avatar = 0;
    scoreHistory = nullptr;
    picBig = nullptr;
    picSmall = nullptr;
    trophiesGameTotal = trophiesMonthTotal = 0;
    // Comes after the pictures are cleared, so the clearing cannot undo what is loaded here.
    // Without a controller to lock, the default picture is skipped.
    if (const rt::Ref<UserController> controller = controller_.lock()) {
        controller->loadDefaultUserPicture();
    }
}

// The first entry whose points reach the score is the upper bound, and the level is the one before
// it, so the table must be in ascending order. With points 0, 100 and 300 for ids 1 to 3, a score
// of 150 stops at id 3 and gives level 2. A score of exactly 100 stops at id 2 and gives level 1,
// so a threshold has to be exceeded.
int UserModel::calcLevel(int score) {
    for (const LevelVO& entry : MainModel::levels) {
        if (entry.points >= score) {
            return entry.id - 1;
        }
    }
    // Reached when the score exceeds every entry or the table is empty: 35000 gives 3 + 9 = 12.
    return static_cast<int>(std::floor(score / 10000.0)) + 9;
}

void UserModel::checkAchievement() {
    // Recorded before the platform check, so other platforms also come here only when the level
    // changes.
    oldLevel = level;
    if (!Device::android()) {
        return;
    }
    // Achievement n is reached from level `from`; every one that holds is asked for again.
    struct LevelRule {
        int achievement;
        int from;
    };
    for (LevelRule rule :
         {LevelRule{1, 2}, LevelRule{2, 5}, LevelRule{3, 10}, LevelRule{4, 20}, LevelRule{5, 50}}) {
        // Level 12 asks for achievements 1, 2 and 3, so a jump over several levels misses none.
        if (level >= rule.from) {
            GooglePlay::unlockAchievement(rule.achievement);
        }
    }
}
