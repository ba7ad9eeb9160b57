/*
 * Calls from the code under test only append to lists or raise counters, so no answer follows by
 * itself. A test sends one with answerProfile() or answerFriends(), which dispatch through the
 * matching signal and need no earlier request.
 */
#pragma once
// Scriptable social SDK for tests: records every call; the test raises the SDK's events itself
// through the signals (signedIn.dispatch(), answerProfile(...)).

#include "runtime/platform/SocialSdk.h"

#include <vector>

namespace rt {

class FakeSocialSdk : public ISocialSdk {
  public:
    bool isSupported() const override { return supported; }
    void init(const std::string& appId) override { initialisedWith.push_back(appId); }
    void login(const std::string& permissions) override { logins.push_back(permissions); }
    void requestProfile() override { ++profileRequests; }
    void requestFriends() override { ++friendsRequests; }
    void showShareDialog(const ShareContent& content) override { shares.push_back(content); }
    void showInviteDialog(const std::string& title, const std::string& message) override {
        invites.push_back({title, message});
    }

    // The text is passed on unparsed, so a test can send malformed data, or a refusal with ok set
    // to false.
    void answerProfile(const std::string& raw, bool ok = true) {
        profileAnswered.dispatch(SocialResponse{ok, raw});
    }
    void answerFriends(const std::string& raw, bool ok = true) {
        friendsAnswered.dispatch(SocialResponse{ok, raw});
    }

    struct Invite {
        std::string title;
        std::string message;
    };

    // Only isSupported() reads this; the other calls are recorded even when it is false.
    bool supported = true;
    std::vector<std::string> initialisedWith;
    std::vector<std::string> logins;
    int profileRequests = 0;
    int friendsRequests = 0;
    std::vector<ShareContent> shares;
    std::vector<Invite> invites;
};

}  // namespace rt
