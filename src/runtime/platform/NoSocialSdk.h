#pragma once
// The social SDK of a platform without the social network (this desktop build): reports itself
// unsupported, does nothing and raises nothing.

#include "runtime/platform/SocialSdk.h"

namespace rt {

class NoSocialSdk : public ISocialSdk {
  public:
    bool isSupported() const override { return false; }
    void init(const std::string&) override {}
    void login(const std::string&) override {}
    void requestProfile() override {}
    void requestFriends() override {}
    void showShareDialog(const ShareContent&) override {}
    void showInviteDialog(const std::string&, const std::string&) override {}
};

}  // namespace rt
