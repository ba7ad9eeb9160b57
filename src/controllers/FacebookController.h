#pragma once
// The social-network provider: signs the player in (iOS) and, on every platform, asks for the
// player's own profile and friends and opens the share and invite dialogs.
//
// The SDK's raw answers are JSON: a profile answer holds its profiles in a `data` list (each
// with `id`, `name` and `properties.email`); a friends answer is an object whose `data` list
// holds one {`name`, `id`} per friend.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "controllers/ISocialGame.h"
#include "runtime/core/Signal.h"
#include "runtime/platform/SocialSdk.h"

class FacebookController : public ISocialGame {
  public:
    /// Deployment settings, given by the build.
    static const std::string APP_ID;
    static const std::string APP_URL;
    static const std::string APP_LOGO;

    /// Takes the social SDK and follows its profile and friends answers.
    FacebookController();
    ~FacebookController() override;

    bool isSupported() const { return fb_.isSupported(); }
    /// When supported: initialises the SDK with APP_ID and starts its sign-in.
    void login() override;
    /// Keeps the screen and follows the SDK's sign-ins; only the sign-in screen on iOS calls it.
    void registerEvents(ILoginSection& loginSection) override;

    /// The own profile arrives on `loginResult` during a sign-in, else on `requestResult`.
    void getUser();
    /// The friends result arrives on `requestResult`.
    void getFriends();
    /// The share dialog with the three texts, the site link and the logo.
    void share(const std::string& name, const std::string& caption, const std::string& description);
    /// The invite dialog, always with the game's own title and invitation.
    void request(int friendID, const std::string& message);

    rt::Signal<nlohmann::json> requestResult;
    rt::Signal<nlohmann::json> loginResult;

  private:
    void onSignedIn();
    void onProfile(const rt::SocialResponse& response);
    void onFriends(const rt::SocialResponse& response);

    rt::ISocialSdk& fb_;
    rt::WeakRef<ILoginSection> loginSection_;
    std::string permissions_ = "public_profile,email,user_friends";
    bool loggingIn_ = false;
    std::vector<rt::ScopedConnection> subscriptions_;
};
