// The session check: an action that names id_user is answered only for the session's own user.

#include <gtest/gtest.h>

#include "ApiError.h"
#include "TestPlayer.h"
#include "TestServer.h"

namespace devserver::test {
namespace {

// Two signed-in guests: most tests send alice's cookie and vary whose id, which cookie or what
// time goes with it.
class SessionTest : public ::testing::Test {
  protected:
    SessionTest() {
        alice.signInAsGuest();
        bob.signInAsGuest();
    }

    // Constructed before the players, which take its port.
    TestServer server;
    TestPlayer alice{server.port()};
    TestPlayer bob{server.port()};
};

/// One action with every field it needs besides id_user.
struct Request {
    std::string action;
    httplib::Params fields;
};

// id_user is left out of each entry, so one test can add somebody else's id and another the
// session's own. A new action that names the user belongs in this list, or neither test covers it.
std::vector<Request> actionsNamingTheUser(std::int64_t friendId) {
    // The round is derived from kStartMs, so the list fits a server whose clock has not been
    // moved; both tests that use it leave the clock alone.
    const std::string round = std::to_string(kStartMs / 120000);
    return {
        {"getProfileScore", {}},
        {"getRankTable", {{"limit", "50"}}},
        {"getRankTablePro", {{"limit", "50"}}},
        {"getRankTableFriends", {{"limit", "20"}}},
        {"getUsersList", {}},
        {"addFriend", {{"id_friend", std::to_string(friendId)}}},
        {"removeFriend", {{"id_friend", std::to_string(friendId)}}},
        {"getRoundQuestions", {{"id_round", round}}},
        {"getRoundRanking", {{"id_round", round}, {"limit", "10"}}},
        {"getRoundPoints", {{"id_round", round}}},
        {"saveAnswer",
         {{"answer_time", "1.5"}, {"id_question", "1"}, {"is_correct", "1"}, {"level", "1"}}},
        {"getTrainingQuestion", {{"level", "2"}, {"amount", "6"}}},
        {"usedJoker", {}},
        {"purchaseUsername", {{"username", "Hijacked"}}},
    };
}

TEST_F(SessionTest, AnActionForAnotherUserIsRefused) {
    // Taken by value because id_user is added to the fields.
    for (Request r : actionsNamingTheUser(alice.id)) {
        r.fields.emplace("id_user", std::to_string(bob.id));
        const HttpReply reply = alice.call(r.action, r.fields);
        // The refusal travels in the body's code, while the HTTP status stays 200.
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body["code"], codes::kNotSignedIn) << r.action;
        EXPECT_FALSE(reply.body["msg"].get<std::string>().empty());
    }
    // Read through bob's own session, to show that the refused calls left no trace in his account.
    const HttpReply profile = bob.call("getProfileScore", {{"id_user", std::to_string(bob.id)}});
    EXPECT_EQ(profile.values()["name"], bob.username) << "the refused rename did not happen";
    EXPECT_EQ(profile.values()["jokers"], 3) << "the refused joker was not spent";
}

TEST_F(SessionTest, AnActionForTheSessionsOwnUserIsAnswered) {
    for (Request r : actionsNamingTheUser(bob.id)) {
        r.fields.emplace("id_user", std::to_string(alice.id));
        const HttpReply reply = alice.call(r.action, r.fields);
        // Only the session refusal is ruled out. An action may still be refused for its content,
        // for instance if question 1 is not in the running round.
        EXPECT_NE(reply.body["code"], codes::kNotSignedIn) << r.action << " " << reply.body.dump();
    }
}

TEST_F(SessionTest, NoCookieAForgedCookieOrAnExpiredSessionIsRefused) {
    const httplib::Params own = {{"id_user", std::to_string(alice.id)}};
    // This player never signs in, so the first call goes out without a session cookie.
    TestPlayer stranger(server.port());
    EXPECT_EQ(stranger.call("getProfileScore", own).body["code"], codes::kNotSignedIn);
    // A value that no sign-in handed out.
    stranger.cookie = "zq_session=" + std::string(64, 'a');
    EXPECT_EQ(stranger.call("getProfileScore", own).body["code"], codes::kNotSignedIn);
    // Quotes and SQL words in the cookie must be treated like any other unknown session.
    stranger.cookie = "zq_session=' OR 1=1 --";
    EXPECT_EQ(stranger.call("getProfileScore", own).body["code"], codes::kNotSignedIn);

    // One second before the end the session still works. Two seconds later it has ended although
    // it was just used, so a call does not extend it.
    server.clock.advance(Accounts::kSessionMs - 1000);
    EXPECT_EQ(alice.call("getProfileScore", own).body["code"], 1);
    server.clock.advance(2000);
    EXPECT_EQ(alice.call("getProfileScore", own).body["code"], codes::kNotSignedIn);
}

TEST_F(SessionTest, SigningInAgainStartsAFreshSessionAndKeepsTheOldOne) {
    // Copied first, because signing in replaces the player's cookie.
    const std::string firstCookie = alice.cookie;
    ASSERT_EQ(alice.signIn(alice.username, "pw4guest").body["code"], 1);
    EXPECT_NE(alice.cookie, firstCookie);
    // A second client carries the old cookie, which must still open the same account.
    TestPlayer otherDevice(server.port());
    otherDevice.cookie = firstCookie;
    EXPECT_EQ(
        otherDevice.call("getProfileScore", {{"id_user", std::to_string(alice.id)}}).body["code"],
        1);
}

TEST_F(SessionTest, SignedInWithinLooksAtTheLastSignIn) {
    EXPECT_TRUE(server.api.accounts().signedInWithin(alice.id, 3'600'000));
    // The limit is inclusive: exactly one hour (3,600,000 ms) after the sign-in still counts, and
    // one millisecond more does not.
    server.clock.advance(3'600'000);
    EXPECT_TRUE(server.api.accounts().signedInWithin(alice.id, 3'600'000));
    server.clock.advance(1);
    EXPECT_FALSE(server.api.accounts().signedInWithin(alice.id, 3'600'000));
    // A new sign-in restarts the measure.
    ASSERT_EQ(alice.signIn(alice.username, "pw4guest").body["code"], 1);
    EXPECT_TRUE(server.api.accounts().signedInWithin(alice.id, 3'600'000));

    // Creating a guest does not sign it in, so an account without any sign-in gives false for
    // however recent an account.
    const HttpReply guest = TestPlayer(server.port()).call("newGuestUser", {{"password", "x"}});
    const std::int64_t neverSignedIn = guest.values()["id_user"];
    EXPECT_FALSE(server.api.accounts().signedInWithin(neverSignedIn, 3'600'000));
}

}  // namespace
}  // namespace devserver::test
