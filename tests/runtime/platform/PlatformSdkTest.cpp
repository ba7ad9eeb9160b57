/*
 * Checks the platform services behind the main() accessors: the defaults used when no service
 * exists, and their replacement by fakes. The accessors share global state, so a test that
 * replaces them has to restore the defaults before it ends.
 */
#include "runtime/platform/GamesSdk.h"
#include "runtime/platform/LinkOpener.h"
#include "runtime/platform/NoGamesSdk.h"
#include "runtime/platform/NoSocialSdk.h"
#include "runtime/platform/SocialSdk.h"
#include "runtime/platform/XdgLinkOpener.h"
#include "support/FakeGamesSdk.h"
#include "support/FakeLinkOpener.h"
#include "support/FakeSocialSdk.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

// Handlers on the signals count into `events`; after calls to both SDKs the count must still be 0,
// so a caller gets no answer, not even a failure, and must check isSupported() first.
TEST(PlatformSdkTest, ThisPlatformHasNeitherServiceAndItsSdksStayQuiet) {
    NoSocialSdk social;
    NoGamesSdk games;
    int events = 0;
    social.signedIn.add([&] { ++events; });
    social.loginFailed.add([&](const std::string&) { ++events; });
    social.profileAnswered.add([&](const SocialResponse&) { ++events; });
    games.signedIn.add([&] { ++events; });
    games.signInFailed.add([&](const std::string&) { ++events; });

    EXPECT_FALSE(social.isSupported());
    social.init("app");
    social.login("public_profile,email,user_friends");
    social.requestProfile();
    social.requestFriends();
    social.showShareDialog({"Zulmo Quiz", "caption", "text", "link", "logo"});
    social.showInviteDialog("Zulmo Quiz", "Hi!");
    EXPECT_FALSE(games.isSupported());
    games.signIn();
    games.unlockAchievement("a");
    games.incrementAchievement("b", 1);
    EXPECT_EQ(games.currentPlayerName(), "");
    EXPECT_EQ(games.currentPlayerId(), "");
    EXPECT_EQ(events, 0);
}

TEST(PlatformSdkTest, MainAccessorsDefaultToThisPlatformAndTakeReplacements) {
    // A dynamic_cast on a pointer gives null for a different type, so this tests which class is
    // installed.
    EXPECT_NE(dynamic_cast<NoSocialSdk*>(&SocialSdk::main()), nullptr);
    EXPECT_NE(dynamic_cast<NoGamesSdk*>(&GamesSdk::main()), nullptr);
    EXPECT_NE(dynamic_cast<XdgLinkOpener*>(&LinkOpener::main()), nullptr);

    FakeSocialSdk social;
    FakeGamesSdk games;
    FakeLinkOpener links;
    // setMain is given the address of a local object, so the fakes have to be taken out again
    // before the test returns.
    SocialSdk::setMain(&social);
    GamesSdk::setMain(&games);
    LinkOpener::setMain(&links);
    SocialSdk::main().login("email");
    GamesSdk::main().unlockAchievement("CgkI");
    LinkOpener::main().open("https://example.com/");
    EXPECT_EQ(social.logins, std::vector<std::string>{"email"});
    EXPECT_EQ(games.unlocked, std::vector<std::string>{"CgkI"});
    EXPECT_EQ(links.opened, std::vector<std::string>{"https://example.com/"});

    // Null brings the default back. The checks above are EXPECTs, which carry on after a failure,
    // so this reset is reached even when one of them fails.
    SocialSdk::setMain(nullptr);
    GamesSdk::setMain(nullptr);
    LinkOpener::setMain(nullptr);
    EXPECT_NE(dynamic_cast<NoSocialSdk*>(&SocialSdk::main()), nullptr);
    EXPECT_NE(dynamic_cast<NoGamesSdk*>(&GamesSdk::main()), nullptr);
    EXPECT_NE(dynamic_cast<XdgLinkOpener*>(&LinkOpener::main()), nullptr);
}

}  // namespace
}  // namespace rt
