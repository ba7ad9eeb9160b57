#pragma once
// The signed-in player: the profile filled from API replies by a fixed copy rule, the level
// derived from the score, the sign-in flags and the two profile pictures. Shared by Ref: every
// object that keeps it keeps it alive, so no teardown order matters.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/RefCounted.h"
#include "runtime/image/PictureView.h"

class UserController;

class UserModel : public rt::RefCounted {
  public:
    /// `controller` gives the default pictures back at `reset` while it lives.
    explicit UserModel(UserController* controller = nullptr);

    /// Applies one reply's values; null changes nothing.
    void update(const nlohmann::json& data);
    /// Clears the player, keeping the month scores, the best ranking, the answer counts, the
    /// trophy lists and the sign-in flags.
    void reset();
    /// The index of the first level threshold not below `score`; past the table every level
    /// spans 10000 points.
    static int calcLevel(int score);
    /// Notes the level for the level achievements.
    void checkAchievement();

    int id = -1;
    std::string name;
    std::string username;
    std::string email;
    std::string password;
    /// Address of the player's own picture; empty means the avatar picture.
    std::string image;
    /// Index into MainModel::avatars.
    int avatar = 0;
    int country = 0;
    int score = 0;
    int currentMonthScore = 0;
    int bestMonthScore = 0;
    int privilege = 0;
    int ranking = 0;
    int bestRanking = 0;
    int level = 0;
    bool available = false;
    bool isfriend = false;
    int gamesPlayed = 0;
    int gamesWon = 0;
    double gamesPercent = 0;
    double correctAnswers = 0;
    double totalAnswers = 0;
    double jokers = 0;
    double can_edit = 0;
    bool usedJoker = false;
    /// Sign-in type: "guest", "gp", "gc", "fb" or "".
    std::string type;
    /// Whole trophies per month, January first.
    std::optional<std::vector<int>> trophiesGame;
    int trophiesGameTotal = 0;
    std::optional<std::vector<int>> trophiesMonth;
    int trophiesMonthTotal = 0;
    rt::Ref<rt::PictureView> picSmall;
    rt::Ref<rt::PictureView> picBig;
    bool userLogOut = false;
    bool userLogingIn = true;
    bool userLoggedIn = false;
    bool invalidated = false;
    int oldLevel = -1;
    /// Points per month, January first, as the server sent them; null after a reset.
    nlohmann::json scoreHistory = nlohmann::json::array();

  private:
    void copyKeys(const nlohmann::json& data);
    void applyTrophies(const nlohmann::json& data);
    void applyMonthScore(const nlohmann::json& data);

    rt::WeakRef<UserController> controller_;
};
