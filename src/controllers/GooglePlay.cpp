/*
 * Turns the games SDK's sign-in signals into calls on the sign-in screen. A login only starts the
 * SDK's sign-in; the outcome comes through the signal handlers, which either pass the player's id
 * and name to the screen or close the overlay with a notice. Call registerEvents before login,
 * because until then there is no screen to answer and no subscription to hear the result. The
 * achievement calls are static and work through a shared pointer that lives as long as the
 * provider.
 */
#include "controllers/GooglePlay.h"

#include "controllers/ILoginSection.h"
#include "controllers/UserController.h"
#include "framework/ILoading.h"
#include "model/MainModel.h"
#include "model/UserModel.h"

namespace {

/// Text 27: "Accessing your Google Play account".
constexpr int ACCESSING_TEXT = 27;
/// Text 3: "First, you must login at Google Play!".
constexpr int LOGIN_FIRST_TEXT = 3;

}  // namespace

GooglePlay::GooglePlay() : games_(rt::GamesSdk::main()), user_(MainModel::instance().userModel) {
    achievements_ = &games_;
}

GooglePlay::~GooglePlay() {
    if (achievements_ == &games_) {
        achievements_ = nullptr;
    }
}

void GooglePlay::registerEvents(ILoginSection& loginSection) {
    loginSection_ = rt::WeakRef<ILoginSection>(&loginSection);
    subscriptions_.push_back(games_.signedIn.add([this] { onSignedIn(); }));
    subscriptions_.push_back(
        games_.signInFailed.add([this](const std::string&) { onSignInFailed(); }));
    subscriptions_.push_back(games_.signedOut.add([this] { onSignedOut(); }));
    // The authentication token's two events need no answer.
}

void GooglePlay::login() {
    games_.signIn();
    if (auto screen = loginSection_.lock()) {
        screen->setUserType(UserController::GOOGLE_PLAY);
    }
    MainModel::loading().setText(MainModel::instance().getText(ACCESSING_TEXT));
}

void GooglePlay::onSignedIn() {
    auto screen = loginSection_.lock();
    // A sign-in reported while the user is already logged in is ignored, so the player is not
    // registered a second time.
    if (!screen || (user_ && user_->userLoggedIn)) {
        return;
    }
    screen->setUserType(UserController::GOOGLE_PLAY);
    const std::string player = games_.currentPlayerName();
    const std::string id = games_.currentPlayerId();
    // The screen signs in with both values, so a single empty one ends like a failed sign-in.
    if (player.empty() || id.empty()) {
        refuse();
        return;
    }
    screen->registOrLoginGameCenterUser(id, player);
}

void GooglePlay::onSignInFailed() {
    refuse();
}

void GooglePlay::onSignedOut() {
    if (auto screen = loginSection_.lock()) {
        screen->setUserType("");
    }
}

void GooglePlay::refuse() {
    MainModel::loading().hide();
    MainModel::notify(MainModel::instance().getText(LOGIN_FIRST_TEXT), 0);
}

void GooglePlay::unlockAchievement(int n) {
    if (!achievements_) {
        return;
    }
    // A number for which the table gives no id is ignored.
    if (const auto id = MainModel::instance().getAchievment(n)) {
        achievements_->unlockAchievement(*id);
    }
}

void GooglePlay::incrementAchievement(int n, int steps) {
    if (!achievements_) {
        return;
    }
    if (const auto id = MainModel::instance().getAchievment(n)) {
        achievements_->incrementAchievement(*id, steps);
    }
}
