// Guests, registration, sign-in and the sign-in reply, over loopback HTTP.

#include <gtest/gtest.h>

#include "TestPlayer.h"
#include "TestServer.h"

namespace devserver::test {
namespace {

// Each test gets its own server and one client, so accounts made in one test are unknown to the
// next.
class AccountsTest : public ::testing::Test {
  protected:
    // The password and its repetition are separate arguments so that a test can make them differ.
    // The reply is returned unchecked, because refusals are expected as often as successes.
    HttpReply registerUser(const std::string& name, const std::string& username,
                           const std::string& email, const std::string& password,
                           const std::string& repeated) {
        return player.call("newUser", {{"name", name},
                                       {"username", username},
                                       {"email", email},
                                       {"password", password},
                                       {"repassword", repeated}});
    }

    // Declared before the player, whose initialiser reads the port. Members are destroyed in
    // reverse order, so the server also outlives its client.
    TestServer server;
    TestPlayer player{server.port()};
};

TEST_F(AccountsTest, GuestSignInReplyCarriesWhatTheClientReads) {
    const HttpReply guest = player.call("newGuestUser", {{"password", "ab4cd4ef"}});
    EXPECT_EQ(guest.body["code"], 1);
    EXPECT_TRUE(guest.success());
    const std::string username = guest.values()["username"];
    EXPECT_TRUE(username.starts_with("Guest")) << username;
    // Creating a guest opens no session; the cookie comes with the sign-in that follows.
    EXPECT_TRUE(guest.setCookie.empty());

    const HttpReply login = player.signIn(username, "ab4cd4ef");
    ASSERT_EQ(login.status, 200);
    ASSERT_EQ(login.body["code"], 1);
    EXPECT_TRUE(login.setCookie.starts_with("zq_session=")) << login.setCookie;
    // HttpOnly keeps scripts in a browser from reading the session cookie.
    EXPECT_NE(login.setCookie.find("HttpOnly"), std::string::npos);

    const auto& v = login.values();
    for (const char* key : {"max_rooms", "room_opens_1", "room_opens_2", "round_top_bonnus",
                            "round_middle_bonnus", "level_offset", "debug", "round_winner_bonnus",
                            "question_per_round", "room_loop", "round_top_separator"}) {
        EXPECT_TRUE(v.contains(key)) << key;
    }
    ASSERT_TRUE(v["avatars"].is_array());
    EXPECT_EQ(v["avatars"][0][1], "Avatar00.png");
    // Each avatar has to be a pair whose second part is a file name, as in the first entry checked
    // above.
    for (const auto& pair : v["avatars"]) {
        EXPECT_TRUE(pair.is_array() && pair.size() == 2 && pair[1].is_string()) << pair;
    }
    ASSERT_GE(v["levels"].size(), 20u);
    // Starts at 1 to compare each level with the one before it; two equal neighbours fail as well.
    for (std::size_t i = 1; i < v["levels"].size(); ++i) {
        EXPECT_GT(v["levels"][i], v["levels"][i - 1]);
    }
    EXPECT_EQ(v["username"], username);
    EXPECT_EQ(v["password"], "ab4cd4ef");
    // A new guest has no separate display name yet, so the name equals the generated user name.
    EXPECT_EQ(v["name"], username);
    EXPECT_GT(v["id_user"], 0);
    EXPECT_EQ(v["score"], 0);
    EXPECT_EQ(v["can_edit"], 1);
    EXPECT_EQ(v["jokers"], 3);
    EXPECT_EQ(v["games_played"], 0);
    EXPECT_EQ(v["scoreHistory"].size(), 12u);
    EXPECT_EQ(v["trophiesGame"].size(), 12u);
    EXPECT_EQ(v["trophiesMonth"].size(), 12u);
    EXPECT_EQ(v["trophiesGameTotal"], 0);
    // The test clock counts milliseconds while the reply carries whole seconds, hence the
    // division.
    EXPECT_EQ(v["time"]["timestamp"], kStartMs / 1000);
}

TEST_F(AccountsTest, WrongDetailsGiveCodeZeroAndNoSession) {
    const std::int64_t id = player.signInAsGuest("right-pw");
    ASSERT_GT(id, 0);
    // A second client starts without the cookie of the player who has just signed in, so any
    // cookie in its replies would come from these attempts.
    TestPlayer other(server.port());
    struct Case {
        std::string username;
        std::string password;
    };
    // A wrong password, an unknown name and an empty field are answered alike with code 0, so the
    // reply's code does not tell which part was wrong.
    for (const Case& c : {Case{player.username, "wrong-pw"}, Case{"NoSuchPlayer", "right-pw"},
                          Case{"", "right-pw"}, Case{player.username, ""}}) {
        const HttpReply reply = other.signIn(c.username, c.password);
        EXPECT_EQ(reply.body["code"], 0) << c.username << "/" << c.password;
        EXPECT_FALSE(reply.body["msg"].get<std::string>().empty());
        EXPECT_FALSE(reply.body.contains("values"));
        EXPECT_TRUE(reply.setCookie.empty());
    }
}

TEST_F(AccountsTest, RegistrationChecksEachFieldAndRefusesATakenName) {
    struct Case {
        std::string name, username, email, password, repeated, message;
    };
    // Each row spoils one field and keeps the others valid, so the message can be tied to that
    // field. The 21 letter user name is over the length limit. No row may create an account, since
    // alfa has to be free afterwards.
    const std::vector<Case> refused = {
        {"Al", "alfa", "al@example.com", "secret", "secret", "Name is too short!"},
        {"Alfred", "alfa", "al.example.com", "secret", "secret", "Email not valid!"},
        {"Alfred", "alfa", "al@example", "secret", "secret", "Email not valid!"},
        {"Alfred", "alfa", "al@example.com", "secret", "secreT", "Passwords do not match!"},
        {"Alfred", "alfa", "al@example.com", "abc", "abc", "Password is too short!"},
        {"Alfred", "", "al@example.com", "secret", "secret", "Username is too short!"},
        {"Alfred", std::string(21, 'a'), "al@example.com", "secret", "secret",
         "Username is too long!"},
    };
    for (const Case& c : refused) {
        const HttpReply reply = registerUser(c.name, c.username, c.email, c.password, c.repeated);
        // Refused registrations carry a negative code, unlike a failed sign-in, which carries 0.
        EXPECT_LT(reply.body["code"], 0) << c.message;
        EXPECT_EQ(reply.body["msg"], c.message);
    }

    const HttpReply ok = registerUser("Alfred Smith", "Alfa", "al@example.com", "secret", "secret");
    EXPECT_EQ(ok.body["code"], 1) << ok.body.dump();
    // The name differs from the stored Alfa only in its capital letter, so user names are compared
    // without regard to case.
    const HttpReply taken = registerUser("Other One", "alfa", "o@example.com", "secret", "secret");
    EXPECT_LT(taken.body["code"], 0);
    EXPECT_EQ(taken.body["msg"], "Username already taken!");

    const HttpReply login = player.signIn("Alfa", "secret");
    ASSERT_EQ(login.body["code"], 1);
    EXPECT_EQ(login.values()["name"], "Alfred Smith");
    EXPECT_EQ(login.values()["email"], "al@example.com");
}

TEST_F(AccountsTest, ProviderSignInRegistersOnceThenSignsInTheSameAccount) {
    // Takes the user name Marta first, so the provider sign-in below meets a name that is already
    // in use.
    ASSERT_EQ(registerUser("Marta", "Marta", "m@example.com", "secret", "secret").body["code"], 1);

    // No registration comes before this call: a provider sign-in with an unknown identifier
    // creates the account itself.
    const HttpReply first = player.signIn("Marta", "gp-player-123", 1);
    ASSERT_EQ(first.body["code"], 1) << first.body.dump();
    const std::int64_t id = player.id;
    EXPECT_EQ(first.values()["name"], "Marta");
    // The registered Marta keeps her user name; the provider's Marta gets another one.
    EXPECT_NE(first.values()["username"], "Marta");

    TestPlayer again(server.port());
    // The same name and identifier from a fresh client must lead back to the first account, not to
    // a second one.
    const HttpReply second = again.signIn("Marta", "gp-player-123", 1);
    ASSERT_EQ(second.body["code"], 1);
    EXPECT_EQ(again.id, id);

    TestPlayer someoneElse(server.port());
    // The same name with another identifier is another person, so the account is found by the
    // identifier and not by the name.
    ASSERT_EQ(someoneElse.signIn("Marta", "gp-player-999", 1).body["code"], 1);
    EXPECT_NE(someoneElse.id, id);
}

TEST_F(AccountsTest, SqlMetacharactersInNamesAreStoredAndReturnedAsText) {
    const std::string name = "Rob'); DROP TABLE users;--";
    const std::string username = "x' OR '1'='1";
    // The password holds a percent sequence and a double quote. Decoding the form twice would turn
    // %27 into an apostrophe, and the sign-in below would no longer match.
    ASSERT_EQ(registerUser(name, username, "rob@example.com", "p%27w\"d", "p%27w\"d").body["code"],
              1);

    // Both attempts would succeed if the user name or the password were pasted into the SQL text
    // instead of being bound as a value.
    EXPECT_EQ(player.signIn("' OR 1=1 --", "anything").body["code"], 0);
    EXPECT_EQ(player.signIn(username, "' OR ''='").body["code"], 0);
    const HttpReply login = player.signIn(username, "p%27w\"d");
    ASSERT_EQ(login.body["code"], 1);
    EXPECT_EQ(login.values()["name"], name);
    EXPECT_EQ(login.values()["username"], username);

    TestPlayer other(server.port());
    other.signInAsGuest();
    const HttpReply users = other.call("getUsersList", {{"id_user", std::to_string(other.id)}});
    // Two accounts exist, the caller's and the one registered above, so a list of one means that
    // the caller is left out.
    ASSERT_EQ(users.values().size(), 1u);
    EXPECT_EQ(users.values()[0]["name"], name);
}

TEST_F(AccountsTest, TheFreeNameChangeWorksOnceAndKeepsTheSignInName) {
    player.signInAsGuest("guest-pw");
    const std::string id = std::to_string(player.id);
    TestPlayer other(server.port());
    other.signInAsGuest();

    // Neither this refusal nor the one for a taken name uses up the free change, since the valid
    // name below is still accepted.
    EXPECT_LT(player.call("purchaseUsername", {{"id_user", id}, {"username", "AB"}}).body["code"],
              0);
    const HttpReply taken =
        player.call("purchaseUsername", {{"id_user", id}, {"username", other.username}});
    EXPECT_EQ(taken.body["msg"], "That name is already taken!");

    EXPECT_EQ(
        player.call("purchaseUsername", {{"id_user", id}, {"username", "PELE 10"}}).body["code"],
        1);
    const HttpReply profile = player.call("getProfileScore", {{"id_user", id}});
    EXPECT_EQ(profile.values()["name"], "PELE 10");
    // The value was 1 for a new guest; after the one accepted change it is 0, and the next request
    // is refused.
    EXPECT_EQ(profile.values()["can_edit"], 0);
    EXPECT_LT(player.call("purchaseUsername", {{"id_user", id}, {"username", "ZICO"}}).body["code"],
              0);

    // The guest's stored credentials still sign in after the change.
    TestPlayer sameGuest(server.port());
    // The purchase changes the displayed name only, so the sign-in still uses the generated user
    // name.
    const HttpReply login = sameGuest.signIn(player.username, "guest-pw");
    ASSERT_EQ(login.body["code"], 1);
    EXPECT_EQ(login.values()["name"], "PELE 10");
}

TEST_F(AccountsTest, TimeAndProfileCarryTheServerClock) {
    // Five thousand milliseconds show up as five seconds in both replies. Because the clock moves
    // by hand, the test can expect exact values without waiting.
    server.clock.advance(5000);
    EXPECT_EQ(player.call("getTime").values()["timestamp"], kStartMs / 1000 + 5);
    player.signInAsGuest();
    const HttpReply profile =
        player.call("getProfileScore", {{"id_user", std::to_string(player.id)}});
    EXPECT_EQ(profile.values()["time"]["timestamp"], kStartMs / 1000 + 5);
    EXPECT_EQ(profile.values()["id_user"], player.id);
}

}  // namespace
}  // namespace devserver::test
