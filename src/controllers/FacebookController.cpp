#include "controllers/FacebookController.h"

#include "controllers/ILoginSection.h"
#include "controllers/UserController.h"

// The build passes the deployment's values; the defaults name no application and point at a
// reserved domain.
#ifndef ZQ_FB_APP_ID
#define ZQ_FB_APP_ID ""
#endif
#ifndef ZQ_FB_APP_URL
#define ZQ_FB_APP_URL "https://zulmo-quiz.example/"
#endif
#ifndef ZQ_FB_APP_LOGO
#define ZQ_FB_APP_LOGO "https://zulmo-quiz.example/logo.png"
#endif

const std::string FacebookController::APP_ID = ZQ_FB_APP_ID;
const std::string FacebookController::APP_URL = ZQ_FB_APP_URL;
const std::string FacebookController::APP_LOGO = ZQ_FB_APP_LOGO;

namespace {

const std::string INVITE_TITLE = "Zulmo Quiz";
const std::string INVITE_MESSAGE = "Hi! Come join me at Zulmo Quiz!";

/// The raw answer as JSON; null when it failed or cannot be read.
nlohmann::json parsed(const rt::SocialResponse& response) {
    if (!response.ok) {
        return nullptr;
    }
    return nlohmann::json::parse(response.raw, nullptr, false);
}

}  // namespace

FacebookController::FacebookController() : fb_(rt::SocialSdk::main()) {
    subscriptions_.push_back(
        fb_.profileAnswered.add([this](const rt::SocialResponse& r) { onProfile(r); }));
    subscriptions_.push_back(
        fb_.friendsAnswered.add([this](const rt::SocialResponse& r) { onFriends(r); }));
}

FacebookController::~FacebookController() = default;

void FacebookController::login() {
    if (!isSupported()) {
        return;
    }
    fb_.init(APP_ID);
    fb_.login(permissions_);
}

void FacebookController::registerEvents(ILoginSection& loginSection) {
    loginSection_ = rt::WeakRef<ILoginSection>(&loginSection);
    // A sign-out, a cancelled or a failed sign-in reaches no screen: a waiting screen ends its
    // wait by its own time-out.
    subscriptions_.push_back(fb_.signedIn.add([this] { onSignedIn(); }));
}

void FacebookController::onSignedIn() {
    // Set before asking, so an answer that comes at once is still the sign-in's.
    loggingIn_ = true;
    getUser();
    if (auto screen = loginSection_.lock()) {
        screen->setUserType(UserController::FACEBOOK);
    }
}

void FacebookController::getUser() {
    fb_.requestProfile();
}

void FacebookController::getFriends() {
    fb_.requestFriends();
}

void FacebookController::share(const std::string& name, const std::string& caption,
                               const std::string& description) {
    fb_.showShareDialog({name, caption, description, APP_URL, APP_LOGO});
}

void FacebookController::request(int /*friendID*/, const std::string& /*message*/) {
    fb_.showInviteDialog(INVITE_TITLE, INVITE_MESSAGE);
}

void FacebookController::onProfile(const rt::SocialResponse& response) {
    const nlohmann::json answer = parsed(response);
    if (!answer.is_object() || !answer.contains("data")) {
        return;
    }
    const nlohmann::json& profiles = answer.at("data");
    if (!profiles.is_array() || profiles.empty()) {
        return;
    }
    const nlohmann::json profile = profiles.front();
    if (loggingIn_) {
        loggingIn_ = false;
        loginResult.dispatch(profile);
    } else {
        requestResult.dispatch(profile);
    }
}

void FacebookController::onFriends(const rt::SocialResponse& response) {
    const nlohmann::json answer = parsed(response);
    if (answer.is_object()) {
        requestResult.dispatch(answer);
    }
}
