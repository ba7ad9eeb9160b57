#pragma once
// The social-network SDK the game signs in and shares through. Requests and dialogs answer
// later through the signals. `SocialSdk::main()` is the process-wide SDK; tests put a fake in
// its place.

#include "runtime/core/Signal.h"

#include <string>

namespace rt {

/// What a share dialog offers to post.
struct ShareContent {
    std::string name;
    std::string caption;
    std::string description;
    std::string link;
    std::string picture;
};

/// An answer to a profile or friends request: the SDK's raw response text (JSON) when `ok`.
struct SocialResponse {
    bool ok = false;
    std::string raw;
};

class ISocialSdk {
  public:
    virtual ~ISocialSdk() = default;

    /// Whether the service works on this device; when not, every call does nothing.
    virtual bool isSupported() const = 0;
    /// Names the application the SDK acts for; comes before login().
    virtual void init(const std::string& appId) = 0;
    /// Starts a sign-in asking for `permissions` (comma separated).
    virtual void login(const std::string& permissions) = 0;
    /// The signed-in player's own profile, answered on `profileAnswered`.
    virtual void requestProfile() = 0;
    /// The signed-in player's friends, answered on `friendsAnswered`.
    virtual void requestFriends() = 0;
    virtual void showShareDialog(const ShareContent& content) = 0;
    virtual void showInviteDialog(const std::string& title, const std::string& message) = 0;

    Signal<> signedIn;
    Signal<> signedOut;
    Signal<> loginCancelled;
    /// Carries the SDK's reason.
    Signal<const std::string&> loginFailed;
    Signal<const SocialResponse&> profileAnswered;
    Signal<const SocialResponse&> friendsAnswered;
};

/// The process-wide social SDK: this platform's own, made on first use, unless a replacement
/// is set.
class SocialSdk {
  public:
    static ISocialSdk& main();
    /// Puts `sdk` in place of the default (nullptr puts the default back). The caller keeps
    /// ownership and must reset it before the replacement dies.
    static void setMain(ISocialSdk* sdk);

  private:
    static inline ISocialSdk* replacement_ = nullptr;
};

}  // namespace rt
