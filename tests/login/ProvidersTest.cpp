// The two account providers with scriptable SDKs: the games service on Android and the social
// network on iOS, and the achievements.
#include <gtest/gtest.h>

#include "LoginFixture.h"
#include "controllers/FacebookController.h"
#include "controllers/GooglePlay.h"

namespace login_test {
namespace {

using nlohmann::json;

// Checks how the sign-in screen works with an account provider, the games service on Android or
// the social network on iOS. Each fixture switches its fake SDK on and starts a run; tests then
// fire the SDK's events by hand and look at the stored items, the API requests, the notes and the
// overlay. A provider's sign-in has two stages: the SDK confirms the player first, and then the
// name and id go out as the credentials of `doLogin`.
class GooglePlayTest : public LoginFixture {
  protected:
    // Support must be switched on before start(), because the screen gets its provider while it is
    // built and the base fixture leaves both SDKs unsupported.
    void SetUp() override {
        games.supported = true;
        start();
        settle();
    }
    // Name and id are set before the signal, since the handler runs during the dispatch and reads
    // them then.
    void signedInAs(const std::string& name, const std::string& id) {
        games.playerName = name;
        games.playerId = id;
        games.signedIn.dispatch();
    }
    // The note expected both for a failed sign-in and for a success that lacks a name or an id.
    Note loginFirst() const { return {"First, you must login at Google Play!", 0, 4}; }
};

TEST_F(GooglePlayTest, ThePressStartsTheServiceSignIn) {
    ASSERT_NE(dynamic_cast<GooglePlay*>(screen().gameCenter()), nullptr);
    pressProvider();
    EXPECT_EQ(games.signIns, 1);
    // The type is stored at the press, before the service has answered, while no API request goes
    // out until it has.
    EXPECT_EQ(stored("user-type"), "gp4");
    EXPECT_EQ(loading->text, "Accessing your Google Play account...");
    EXPECT_TRUE(loading->shown);
    EXPECT_EQ(loading->position, 318);
    EXPECT_TRUE(actions().empty());

    signedInAs("Player 4", "g4711");
    // The player's name and id are stored as the device's username and password, the same pair
    // that `doLogin` sends below.
    EXPECT_EQ(LoginSection::loadItem("username-device"), "Player 4");
    EXPECT_EQ(LoginSection::loadItem("password-device"), "g4711");
    ASSERT_EQ(actions(), std::vector<std::string>{"doLogin"});
    EXPECT_EQ(lastApi().field("username"), "Player 4");
    EXPECT_EQ(lastApi().field("password"), "g4711");
    EXPECT_EQ(lastApi().field("device"), "1");
}

TEST_F(GooglePlayTest, ASuccessWhileSignedInChangesNothing) {
    user().userLoggedIn = true;
    // The count of writes is taken first, so that any write caused by the event shows, whatever
    // its key.
    const int writes = store.writes;
    signedInAs("Player", "g1");
    EXPECT_EQ(store.writes, writes);
    EXPECT_TRUE(actions().empty());
    EXPECT_TRUE(bar->notes.empty());
}

TEST_F(GooglePlayTest, ASuccessWithoutNameOrIdEndsWithText3) {
    for (const auto& [name, id] :
         std::vector<std::pair<std::string, std::string>>{{"Player", ""}, {"", "g1"}, {"", ""}}) {
        SCOPED_TRACE(name + "/" + id);
        // Each round starts with no notes and the overlay up, so both results belong to that
        // round's event.
        bar->notes.clear();
        loading->show(false, 318, true);
        signedInAs(name, id);
        EXPECT_FALSE(loading->shown);
        EXPECT_EQ(bar->notes, std::vector<Note>{loginFirst()});
        EXPECT_TRUE(actions().empty());
    }
}

TEST_F(GooglePlayTest, AFailedSignInEndsWithText3) {
    loading->show(false, 318, true);
    // The reason given by the service does not show in the note, which has the same fixed text as
    // for missing details.
    games.signInFailed.dispatch("cancelled");
    EXPECT_FALSE(loading->shown);
    EXPECT_EQ(bar->notes, std::vector<Note>{loginFirst()});
}

TEST_F(GooglePlayTest, ASignOutStoresTheEmptyTypeSoTheNextStartWaits) {
    // A guest name is in the store too, so the next start shows that a name without a type does
    // not sign in.
    seed("username-guest", "guest44");
    screen().setUserType("gp");
    games.signedOut.dispatch();
    EXPECT_EQ(stored("user-type"), "4");
    EXPECT_EQ(user().type, "");

    // A second start() is the next run on the same store, so it reads the empty type written by
    // the sign-out.
    start();
    EXPECT_EQ(games.signIns, 0);
    EXPECT_TRUE(actions().empty());
}

TEST_F(GooglePlayTest, AStoredProviderTypeSignsInAutomatically) {
    // On Android each of the three stored types leads to the games service, and the type is
    // rewritten as "gp" whichever it was.
    for (const std::string type : {"gp", "gc", "fb"}) {
        SCOPED_TRACE(type);
        // The fake outlives the three runs, so its counter is reset for each.
        games.signIns = 0;
        // Seeded before start(), because the automatic sign-in runs while the screen is built.
        seed("user-type", type);
        start();
        EXPECT_EQ(games.signIns, 1);
        EXPECT_EQ(stored("user-type"), "gp4");
        // Hidden again until the provider reaches the sign-in request.
        EXPECT_FALSE(loading->shown);
        signedInAs("Player", "g1");
        EXPECT_TRUE(loading->shown);
        EXPECT_EQ(lastApi().field("action"), "doLogin");
    }
}

TEST_F(GooglePlayTest, AchievementsGoToTheServiceByTheirTableIdentifier) {
    auto& table = MainModel::instance().achivments;
    table.clear();
    ResourceVO first;
    first.id = 1;
    first.value = "CgkIlevel1";
    ResourceVO cup;
    cup.id = 11;
    cup.value = "CgkIcup";
    // The table holds the ids 1 and 11 alone. Unlocking 1 sends "CgkIlevel1", 11 is incremented by
    // the default of 1, and 99 has no entry and so sends nothing.
    table = {first, cup};
    GooglePlay::unlockAchievement(1);
    GooglePlay::incrementAchievement(11);
    GooglePlay::unlockAchievement(99);
    EXPECT_EQ(games.unlocked, std::vector<std::string>{"CgkIlevel1"});
    EXPECT_EQ(games.incremented, (std::vector<rt::FakeGamesSdk::Increment>{{"CgkIcup", 1}}));
}

// Uses no fixture, so no run is started and no provider exists; the fake is still set as the main
// SDK and would record a call that got through.
TEST(GooglePlayAchievementsTest, NothingHappensWithoutAGamesServiceInstance) {
    rt::FakeGamesSdk games;
    rt::GamesSdk::setMain(&games);
    GooglePlay::unlockAchievement(1);
    GooglePlay::incrementAchievement(11, 1);
    EXPECT_TRUE(games.unlocked.empty());
    EXPECT_TRUE(games.incremented.empty());
    // The fake is a local variable, so the global pointer must be cleared before it goes out of
    // scope.
    rt::GamesSdk::setMain(nullptr);
}

class FacebookTest : public LoginFixture {
  protected:
    void SetUp() override {
        social.supported = true;
        start({.os = kIos});
        settle();
    }
    FacebookController& facebook() { return *MainModel::instance().facebook; }
    // Wraps the profiles in a `data` array, the form the social network's answer takes here; an
    // empty list gives an empty array.
    static std::string profiles(const std::vector<json>& list) {
        return json{{"data", json(list)}}.dump();
    }
    static json ana() {
        return {{"id", "1004"}, {"name", "Ana"}, {"properties", {{"email", "ana@example.com"}}}};
    }
};

TEST_F(FacebookTest, ThePressSignsInAndTheProfileSendsTheSignIn) {
    ASSERT_EQ(screen().gameCenter(), MainModel::instance().facebook.get());
    pressProvider();
    EXPECT_EQ(social.initialisedWith, std::vector<std::string>{FacebookController::APP_ID});
    // The permissions go out as one text joined by commas, so a single login has a single entry.
    EXPECT_EQ(social.logins, std::vector<std::string>{"public_profile,email,user_friends"});
    EXPECT_TRUE(loading->shown);
    EXPECT_EQ(loading->text, "");

    social.signedIn.dispatch();
    // The type is stored before the profile arrives.
    EXPECT_EQ(social.profileRequests, 1);
    EXPECT_EQ(stored("user-type"), "fb4");
    EXPECT_TRUE(actions().empty());

    // The answer holds two profiles and the first one is used; the second has just an id and
    // leaves no trace in the request.
    social.answerProfile(profiles({ana(), {{"id", "2"}}}));
    EXPECT_EQ(LoginSection::loadItem("username-device"), "Ana");
    EXPECT_EQ(LoginSection::loadItem("password-device"), "1004");
    const auto request = lastApi();
    EXPECT_EQ(request.field("action"), "doLogin");
    EXPECT_EQ(request.field("username"), "Ana");
    EXPECT_EQ(request.field("password"), "1004");
    EXPECT_EQ(request.field("email"), "ana@example.com");
    EXPECT_EQ(request.field("device"), "1");
    // `ios` is sent in addition to `device`, which has the same value as in the Android sign-in.
    EXPECT_EQ(request.field("ios"), "1");
}

TEST_F(FacebookTest, AProfileWithoutEmailOrIdEndsWithText2) {
    // The first profile has no `properties` at all, the second has an email but no id; either gap
    // is enough to stop the sign-in.
    for (const json& profile : {json{{"id", "1004"}, {"name", "Ana"}},
                                json{{"name", "Ana"}, {"properties", {{"email", "a@b.c"}}}}}) {
        SCOPED_TRACE(profile.dump());
        bar->notes.clear();
        loading->show(false, 318, true);
        // The signed-in event is what asks for the profile, so it has to come before the answer.
        social.signedIn.dispatch();
        social.answerProfile(profiles({profile}));
        EXPECT_FALSE(loading->shown);
        EXPECT_EQ(bar->notes,
                  std::vector<Note>{(Note{"First, you must login at Game Center!", 0, 4})});
        EXPECT_TRUE(actions().empty());
    }
}

TEST_F(FacebookTest, AProfileWhileSignedInIsNotASignIn) {
    user().userLoggedIn = true;
    social.signedIn.dispatch();
    social.answerProfile(profiles({ana()}));
    EXPECT_TRUE(actions().empty());
    EXPECT_TRUE(bar->notes.empty());
}

TEST_F(FacebookTest, AfterTheSignInProfilesAndFriendsGoToTheRequestResult) {
    std::vector<json> logins;
    std::vector<json> results;
    facebook().loginResult.add([&](const json& profile) { logins.push_back(profile); });
    facebook().requestResult.add([&](const json& result) { results.push_back(result); });
    social.signedIn.dispatch();
    social.answerProfile(profiles({ana()}));
    // The first profile after the signed-in event goes to `loginResult` alone; the one asked for
    // by getUser() afterwards goes to `requestResult` alone.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0], ana());
    EXPECT_TRUE(results.empty());

    facebook().getUser();
    social.answerProfile(profiles({ana()}));
    facebook().getFriends();
    // The extra pair of braces makes `data` an array with one friend in it rather than an object.
    const json friends = {{"data", {{{"name", "Bo"}, {"id", "7"}}}}};
    social.answerFriends(friends.dump());
    EXPECT_EQ(logins.size(), 1u);
    // A profile is handed on without its `data` wrapper, but the friends' answer is passed whole,
    // wrapper included.
    EXPECT_EQ(results, (std::vector<json>{ana(), friends}));

    // Failed, unreadable or empty answers never answer.
    social.answerProfile(profiles({ana()}), false);
    social.answerProfile("{{{");
    social.answerProfile(profiles({}));
    social.answerFriends(friends.dump(), false);
    social.answerFriends("<html>");
    // None of the five answers above adds a result: two are marked failed, two are not JSON and
    // one has no profile.
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(FacebookTest, TheInviteTextsAreFixedAndASharePassesLinkAndLogo) {
    // Neither argument shows up in the invite, whose title and message are the same for any call.
    facebook().request(42, "anything at all");
    ASSERT_EQ(social.invites.size(), 1u);
    EXPECT_EQ(social.invites[0].title, "Zulmo Quiz");
    EXPECT_EQ(social.invites[0].message, "Hi! Come join me at Zulmo Quiz!");

    facebook().share("Zulmo Quiz", "Zulmo Highscore", "I've just made 300 points.");
    ASSERT_EQ(social.shares.size(), 1u);
    const rt::ShareContent& shared = social.shares[0];
    EXPECT_EQ(shared.name, "Zulmo Quiz");
    EXPECT_EQ(shared.caption, "Zulmo Highscore");
    EXPECT_EQ(shared.description, "I've just made 300 points.");
    EXPECT_EQ(shared.link, FacebookController::APP_URL);
    EXPECT_EQ(shared.picture, FacebookController::APP_LOGO);
    // Matching the constants would also hold if both were empty, so the link and the logo are
    // checked for content as well.
    EXPECT_FALSE(shared.link.empty());
    EXPECT_FALSE(shared.picture.empty());
}

TEST_F(FacebookTest, AnySignedInEventStoresTheTypeAndOtherEventsReachNoScreen) {
    // Starts from another type, so that the three events that must not touch it can be told from
    // the sign-in, which replaces it with "fb".
    screen().setUserType("guest");
    social.loginCancelled.dispatch();
    social.loginFailed.dispatch("denied");
    social.signedOut.dispatch();
    EXPECT_EQ(stored("user-type"), "guest4");
    EXPECT_TRUE(bar->notes.empty());
    social.signedIn.dispatch();
    EXPECT_EQ(stored("user-type"), "fb4");
}

// On Android the social controller is not the screen's provider: its sign-in starts, but
// nothing reacts to its events.
TEST_F(LoginFixture, OnAndroidTheSocialSignInReachesNoScreen) {
    social.supported = true;
    start();
    // The games service is unsupported by default in the fixture, so on Android the screen has no
    // provider although the social SDK works.
    EXPECT_EQ(screen().gameCenter(), nullptr);
    MainModel::instance().facebook->login();
    EXPECT_EQ(social.logins.size(), 1u);
    social.signedIn.dispatch();
    // An empty text means the item was never written; a stored empty type would read "4".
    EXPECT_EQ(stored("user-type"), "");
    EXPECT_EQ(social.profileRequests, 0);
}

TEST_F(LoginFixture, AnUnsupportedSocialNetworkDoesNotSignIn) {
    start({.os = kIos});
    EXPECT_EQ(screen().gameCenter(), nullptr);
    MainModel::instance().facebook->login();
    // Without support, login() stops before the SDK is even initialised.
    EXPECT_TRUE(social.initialisedWith.empty());
    EXPECT_TRUE(social.logins.empty());
}

}  // namespace
}  // namespace login_test
