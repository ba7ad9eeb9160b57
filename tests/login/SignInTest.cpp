// The sign-in courses of the screen with fake HTTP replies: the build, the automatic sign-in,
// the guest and provider presses, and the branches of the sign-in reply.
#include <gtest/gtest.h>

#include "LoginFixture.h"
#include "controllers/UserController.h"

namespace login_test {
namespace {

using nlohmann::json;

// Walks the login screen through its sign-in paths without a real server. A test seeds stored
// items if it needs them, calls start() to build the screen, then presses a button or relies on
// the sign-in that start() sets off by itself. It feeds replies with answer() and looks at the
// stored items, the notification bar, the user and the link. Seeding has to come before start(),
// because the automatic sign-in reads the items there. Looping tests call start() once per case,
// and each call begins with empty lists of actions and notes.
json success(const json& values) {
    return {{"code", 1}, {"msg", ""}, {"values", values}};
}

// Adds nothing to the fixture; it gives these tests a suite name apart from SignInReplyTest, whose
// helper leaves a sign-in request waiting.
class SignInTest : public LoginFixture {};

TEST_F(SignInTest, TheBuildWaitsBehindTheOverlayThenFreesTheButtons) {
    start();
    // The sum is 318, the number that later tests write out for the overlay's position, so a
    // layout change has to touch both forms.
    EXPECT_EQ(screen().buttonsPosition(), 20 + 233 + 65);
    EXPECT_EQ(loading->position, screen().buttonsPosition());
    // The automatic sign-in found nothing to do and closed the overlay again.
    EXPECT_FALSE(loading->shown);
    // actions() leaves out the gateway's binary post: it is empty here although http.sent()
    // already holds a request.
    EXPECT_TRUE(actions().empty());
    EXPECT_EQ(screen().onlineUsers().text(), "ONLINE PLAYERS...");
    // The count is asked of the remoting gateway at once.
    ASSERT_FALSE(http.sent().empty());
    EXPECT_EQ(http.sent().front().method, rt::FakeHttpClient::Method::PostBytes);
    EXPECT_EQ(http.sent().front().url, kRemoteUrl);

    // The signal is raised by hand, so this covers the label's listener and not the decoding of a
    // gateway reply.
    link().onlinePlayersUpdatedSignal.dispatch(1234);
    EXPECT_EQ(screen().onlineUsers().text(), "ONLINE PLAYERS 1234");
}

// A guest with nothing stored needs two requests: newGuestUser obtains a name, and its reply sets
// off doLogin with that name and the password made on the device.
TEST_F(SignInTest, FirstGuestStartRegistersThenSignsInAndGoesHomeOnTheLink) {
    start();
    settle();
    pressGuest();
    // stored() gives the raw text with its extra digit, "guest" plus "4", whereas loadItem() takes
    // the digit off. The type is written at the press, before any reply.
    EXPECT_EQ(stored("user-type"), "guest4");
    ASSERT_EQ(actions(), std::vector<std::string>{"newGuestUser"});
    // Read from the form because the device makes it up at the press. It has to equal the stored
    // one, since doLogin sends it again after the reply.
    const std::string password = lastApi().field("password");
    EXPECT_EQ(password.size(), 8u);
    EXPECT_EQ(LoginSection::loadItem("password-guest"), password);
    EXPECT_TRUE(loading->shown);
    EXPECT_EQ(loading->position, 318);

    answer(success({{"username", "guest4711"}}));
    EXPECT_EQ(LoginSection::loadItem("username-guest"), "guest4711");
    ASSERT_EQ(actions(), (std::vector<std::string>{"newGuestUser", "doLogin"}));
    EXPECT_EQ(lastApi().field("username"), "guest4711");
    EXPECT_EQ(lastApi().field("password"), password);
    EXPECT_EQ(loading->text, "Connecting to zulmo server...");
    EXPECT_TRUE(user().userLogingIn);

    // json::array is spelled out for the avatars because nlohmann turns a braced list of pairs
    // that begin with text into an object, here with the keys "Striker" and "Keeper". The levels
    // mix a whole number, a text and a fraction on purpose.
    answer(success({{"id_user", 77},
                    {"username", "guest4711"},
                    {"password", "server4pw"},
                    {"avatars", json::array({json::array({"Striker", "Avatar01.png"}),
                                             json::array({"Keeper", "Avatar02.png"})})},
                    {"levels", {100, "250", 600.7}}}));
    EXPECT_EQ(LoginSection::loadItem("username-guest"), "guest4711");
    // The password in the reply replaces the one made on the device.
    EXPECT_EQ(LoginSection::loadItem("password-guest"), "server4pw");
    ASSERT_FALSE(bar->notes.empty());
    // The parentheses around Note{...} are needed: the preprocessor splits macro arguments at
    // commas inside braces.
    EXPECT_EQ(bar->notes.back(), (Note{"Logged in as Guest!", 1, 4}));
    EXPECT_FALSE(user().userLogingIn);
    EXPECT_EQ(user().id, 77);
    ASSERT_EQ(MainModel::avatars.size(), 2u);
    // Ids follow the list order from 1, so index 1 gets id 2, and index 2 of the levels gets id 3.
    EXPECT_EQ(MainModel::avatars[1].id, 2);
    EXPECT_EQ(MainModel::avatars[1].name, "Keeper");
    EXPECT_EQ(MainModel::avatars[1].image, "Avatar02.png");
    ASSERT_EQ(MainModel::levels.size(), 3u);
    EXPECT_EQ(MainModel::levels[2].id, 3);
    EXPECT_EQ(MainModel::levels[1].points, 250);
    // 600.7 is cut to 600 and not rounded to 601; the text "250" above became the number 250.
    EXPECT_EQ(MainModel::levels[2].points, 600);

    // Once the player is loaded the link opens with the user id; its first connection goes home.
    ZulmoEvent loaded(ZulmoEvent::USER_LOAD_COMPLETE);
    CentralEventSystem::singleton().dispatchEvent(loaded);
    ASSERT_EQ(connections.count(), 1u);
    EXPECT_EQ(connections.last().connectArguments(), std::vector<rt::AmfValue>{77});
    // Opening the connection is not enough to leave the screen; the move waits for succeed().
    EXPECT_TRUE(navigator.moves.empty());
    connections.last().succeed();
    EXPECT_EQ(navigator.moves,
              (std::vector<std::pair<std::string, std::string>>{{"home", SectionDirection::LEFT}}));
    EXPECT_TRUE(user().userLoggedIn);
    EXPECT_TRUE(user().available);
    ASSERT_EQ(connections.last().calls().size(), 1u);
    EXPECT_EQ(connections.last().calls()[0].name, "getUsers");
}

TEST_F(SignInTest, RegistrationWithoutANameSignsInWithTheEmptyName) {
    start();
    settle();
    pressGuest();
    const std::string password = lastApi().field("password");
    // A reply without any values does not stop the course: the name is stored as empty text, which
    // is "4" in raw form, and doLogin still follows with the password from the press.
    answerBody("null");
    EXPECT_EQ(stored("username-guest"), "4");
    EXPECT_EQ(lastApi().field("action"), "doLogin");
    EXPECT_EQ(lastApi().field("username"), "");
    EXPECT_EQ(lastApi().field("password"), password);
}

TEST_F(SignInTest, AStoredGuestSignsInAutomaticallyWithExactlyTheStoredTexts) {
    // The values end in 4 so that removing more than the one added digit would show: "p4ss4" is
    // held as "p4ss44" and must come back as "p4ss4", not "p4ss".
    seed("user-type", "guest");
    seed("username-guest", "guest44");
    seed("password-guest", "p4ss4");
    start();
    ASSERT_EQ(actions(), std::vector<std::string>{"doLogin"});
    EXPECT_EQ(lastApi().field("username"), "guest44");
    EXPECT_EQ(lastApi().field("password"), "p4ss4");
    // The request waits with the overlay closed, so the buttons stay live.
    EXPECT_FALSE(loading->shown);
}

TEST_F(SignInTest, NoAutomaticSignInWithoutAStoredWayIn) {
    struct Case {
        const char* name;
        std::string type;
        std::string guest;
    };
    const std::vector<Case> cases{
        {"type guest without a guest name", "guest", ""},
        {"a guest name without a type", "", "guest44"},
        {"no provider on this device for the type gp", "gp", "guest44"},
        {"no provider on this device for the type gc", "gc", ""},
        {"no provider on this device for the type fb", "fb", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Items of the previous case must not leak into this one, or a leftover type or name could
        // complete a way in.
        store.items.clear();
        seed("user-type", c.type);
        seed("username-guest", c.guest);
        start();
        EXPECT_TRUE(actions().empty());
        EXPECT_FALSE(loading->shown);
        EXPECT_TRUE(bar->notes.empty());
        EXPECT_EQ(games.signIns, 0);
        // The stored type is still taken over by the user even though no sign-in follows.
        EXPECT_EQ(user().type, c.type);
    }
}

TEST_F(SignInTest, PressesWhileOfflineOnlySayItForThreeSeconds) {
    network.setNetwork(false);
    start();
    settle();
    // Taken after the build, so the comparison at the end counts only writes caused by the two
    // presses; offline, not even the type is stored.
    const int writes = store.writes;
    pressGuest();
    pressProvider();
    const Note offline{"Please connect to internet to play!", 0, 3};
    EXPECT_EQ(bar->notes, (std::vector<Note>{offline, offline}));
    EXPECT_TRUE(actions().empty());
    EXPECT_FALSE(loading->shown);
    EXPECT_EQ(store.writes, writes);
}

class SignInReplyTest : public LoginFixture {
  protected:
    /// A returning guest whose automatic sign-in is waiting for its reply.
    void startSigningIn() {
        // Guest and device items are both filled, so a reply's effect on either pair can be seen.
        seed("user-type", "guest");
        seed("username-guest", "guest44");
        seed("password-guest", "p4ss");
        seed("username-device", "Player");
        seed("password-device", "G:123");
        start();
        ASSERT_EQ(actions(), std::vector<std::string>{"doLogin"});
        // A recognisable id, so that a later -1 proves the reply reset it.
        user().id = 9;
    }
    void expectCredentialsKept() {
        // Raw texts again: "guest44" was seeded, so "guest444" is the untouched item.
        EXPECT_EQ(stored("user-type"), "guest4");
        EXPECT_EQ(stored("username-guest"), "guest444");
        EXPECT_EQ(stored("password-guest"), "p4ss4");
        EXPECT_EQ(stored("username-device"), "Player4");
        EXPECT_EQ(stored("password-device"), "G:1234");
    }
};

TEST_F(SignInReplyTest, ARefusalShowsItsMessageAndKeepsTheItemsForTheNextPress) {
    startSigningIn();
    answer(json{{"code", -1}, {"msg", "Account suspended"}, {"values", nullptr}});
    EXPECT_EQ(bar->notes, std::vector<Note>{(Note{"Account suspended", 0, 4})});
    EXPECT_FALSE(loading->shown);
    EXPECT_EQ(user().id, -1);
    expectCredentialsKept();

    settle();
    // The guest name survived the refusal, so this press goes straight to doLogin and registers no
    // new guest.
    pressGuest();
    EXPECT_EQ(lastApi().field("action"), "doLogin");
    EXPECT_EQ(lastApi().field("username"), "guest44");
    EXPECT_EQ(lastApi().field("password"), "p4ss");
}

TEST_F(SignInReplyTest, IncorrectDetailsClearEveryCredentialAndTheType) {
    startSigningIn();
    answer(json{{"code", 0}, {"msg", ""}});
    EXPECT_EQ(bar->notes,
              std::vector<Note>{(Note{"Login details are incorrect! Try again!", 0, 4})});
    EXPECT_FALSE(loading->shown);
    EXPECT_EQ(user().id, -1);
    EXPECT_EQ(user().type, "");
    for (const char* key :
         {"user-type", "username-guest", "password-guest", "username-device", "password-device"}) {
        // Cleared means overwritten with empty text, whose raw form is the lone digit "4".
        EXPECT_EQ(stored(key), "4") << key;
    }

    // The next run shows the screen without signing in.
    start();
    EXPECT_TRUE(actions().empty());
    EXPECT_FALSE(loading->shown);
}

TEST_F(SignInReplyTest, AReplyWithoutACodeChangesNoItem) {
    // The last body carries a message but a null code; the expected note is still text(34), so "x"
    // is never shown.
    for (const std::string body : {"{}", "null", "not json", R"({"code":null,"msg":"x"})"}) {
        SCOPED_TRACE(body);
        startSigningIn();
        answerBody(body);
        EXPECT_EQ(bar->notes, std::vector<Note>{(Note{text(34), 0, 4})});
        EXPECT_FALSE(loading->shown);
        EXPECT_EQ(user().id, -1);
        EXPECT_EQ(user().type, "guest");
        expectCredentialsKept();
        EXPECT_EQ(connections.count(), 0u);
    }
}

TEST_F(SignInReplyTest, TheCodeIsReadAsANumber) {
    startSigningIn();
    // Code 2 is accepted just like the 1 that success() sends, and arrives here as text.
    answer(
        json{{"code", "2"}, {"values", {{"id_user", 31}, {"username", "g"}, {"password", "p"}}}});
    EXPECT_EQ(user().id, 31);
    EXPECT_EQ(LoginSection::loadItem("username-guest"), "g");
}

TEST_F(SignInTest, TheSignInRequestCarriesItsFixedFields) {
    struct Case {
        const char* name;
        std::string os;
        bool provider;
        std::string device, ios, android, email;
    };
    const std::vector<Case> cases{
        {"guest on Android", kAndroid, false, "0", "0", "1", ""},
        {"games service on Android", kAndroid, true, "1", "0", "1", ""},
        {"guest on iOS", kIos, false, "0", "1", "0", ""},
        {"social network on iOS", kIos, true, "1", "1", "0", "ana@example.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.items.clear();
        seed("user-type", "guest");
        seed("username-guest", "guest44");
        seed("password-guest", "p4ss");
        start({.os = c.os});
        // start() has already sent the guest's automatic doLogin; the provider call adds a second
        // one, and lastApi() picks that. In the guest rows the automatic request is the one
        // examined.
        if (c.provider) {
            screen().registOrLoginGameCenterUser("G:123", "Player", c.email);
        }
        const auto request = lastApi();
        EXPECT_EQ(request.field("action"), "doLogin");
        EXPECT_EQ(request.field("username"), c.provider ? "Player" : "guest44");
        EXPECT_EQ(request.field("password"), c.provider ? "G:123" : "p4ss");
        // The facebook field repeats the password in every case, guests included.
        EXPECT_EQ(request.field("facebook"), request.field("password"));
        EXPECT_EQ(request.field("email"), c.email);
        EXPECT_EQ(request.field("device"), c.device);
        EXPECT_EQ(request.field("ios"), c.ios);
        EXPECT_EQ(request.field("android"), c.android);
        EXPECT_EQ(request.field("version"), "10001");
    }
}

TEST_F(SignInTest, AProviderSignInStoresThePlayersNameAndId) {
    start();
    // Name and id are stored before any reply. Both end in 4, so loading them must remove only the
    // added digit.
    screen().registOrLoginGameCenterUser("G:1234", "Player4");
    EXPECT_EQ(LoginSection::loadItem("username-device"), "Player4");
    EXPECT_EQ(LoginSection::loadItem("password-device"), "G:1234");
    EXPECT_TRUE(loading->shown);
    EXPECT_EQ(loading->position, 318);
    EXPECT_TRUE(user().userLogingIn);
    EXPECT_FALSE(user().userLogOut);
}

// This machine has no provider: the games service reports itself unsupported.
TEST_F(SignInTest, WithoutAProviderItsButtonSaysWhereToSignInFirst) {
    // Set before start(), because the screen's provider is already expected to be null once it is
    // built.
    games.supported = false;
    start();
    settle();
    EXPECT_EQ(screen().gameCenter(), nullptr);
    pressProvider();
    EXPECT_EQ(bar->notes, std::vector<Note>{(Note{"First, you must login at Google Play!", 0, 4})});
    EXPECT_TRUE(actions().empty());
    EXPECT_FALSE(loading->shown);
    EXPECT_EQ(games.signIns, 0);

    // The failed provider press leaves the guest way open.
    pressGuest();
    EXPECT_EQ(actions(), std::vector<std::string>{"newGuestUser"});
}

}  // namespace
}  // namespace login_test
