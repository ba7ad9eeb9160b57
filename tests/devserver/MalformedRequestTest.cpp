// Requests with missing or malformed fields get a negative code and a message, never an error
// page; the log names the requests without their passwords.

#include <gtest/gtest.h>

#include "ApiError.h"
#include "TestPlayer.h"
#include "TestServer.h"

namespace devserver::test {
namespace {

class MalformedRequestTest : public ::testing::Test {
  protected:
    // The members are ready before this body runs. Signing in first means that a refusal is due to
    // the bad field and not to a missing session.
    MalformedRequestTest() { player.signInAsGuest(); }

    // Fills the other fields with plausible values, so only the time or the level given by the
    // caller can be at fault.
    httplib::Params answer(const std::string& time, const std::string& level) const {
        return {{"id_user", std::to_string(player.id)},
                {"answer_time", time},
                {"id_question", "1"},
                {"is_correct", "1"},
                {"level", level}};
    }

    TestServer server;
    TestPlayer player{server.port()};
};

TEST_F(MalformedRequestTest, BadFieldsGetANegativeCodeAndAMessage) {
    const std::string id = std::to_string(player.id);
    struct Case {
        std::string what;
        std::string action;
        httplib::Params fields;
    };
    // Each row has a single fault, and several sit just past a limit: level 0 and 7, a time of
    // 6.01, a password of 65 characters. The repeated id_user names two different players, so
    // quietly taking one of them would hide a contradiction.
    const std::vector<Case> cases = {
        {"unknown action", "dropTables", {}},
        {"empty action", "", {}},
        {"missing id_user", "getProfileScore", {}},
        {"id_user not a number", "getProfileScore", {{"id_user", "1 OR 1=1"}}},
        {"id_user with a fraction", "getProfileScore", {{"id_user", id + ".5"}}},
        {"id_user given twice",
         "getProfileScore",
         {{"id_user", id}, {"id_user", std::to_string(player.id + 1)}}},
        {"missing limit", "getRankTable", {{"id_user", id}}},
        {"limit out of range", "getRankTable", {{"id_user", id}, {"limit", "100000"}}},
        {"level 7", "saveAnswer", answer("1.0", "7")},
        {"level 0", "saveAnswer", answer("1.0", "0")},
        {"answer time above 6", "saveAnswer", answer("6.01", "1")},
        {"negative answer time", "saveAnswer", answer("-0.5", "1")},
        {"answer time not a number", "saveAnswer", answer("nan", "1")},
        {"answer time empty", "saveAnswer", answer("", "1")},
        {"amount 0", "getTrainingQuestion", {{"id_user", id}, {"level", "1"}, {"amount", "0"}}},
        {"missing password", "newGuestUser", {}},
        {"empty password", "newGuestUser", {{"password", ""}}},
        {"password too long", "newGuestUser", {{"password", std::string(65, 'p')}}},
        {"huge user name", "doLogin", {{"username", std::string(5000, 'u')}, {"password", "x"}}},
        {"invalid UTF-8", "doLogin", {{"username", "bad\xff\xfe"}, {"password", "x"}}},
        {"overlong UTF-8", "doLogin", {{"username", "\xc0\xaf"}, {"password", "x"}}},
        {"control character", "doLogin", {{"username", "new\nline"}, {"password", "x"}}},
        {"device 2", "doLogin", {{"username", "a"}, {"password", "x"}, {"device", "2"}}},
        {"missing repassword",
         "newUser",
         {{"name", "Name"}, {"username", "user"}, {"email", "a@b.cd"}, {"password", "secret"}}},
    };
    for (const Case& c : cases) {
        const HttpReply reply = player.call(c.action, c.fields);
        // The HTTP status stays 200; the refusal is carried by the negative code in the JSON body.
        EXPECT_EQ(reply.status, 200) << c.what;
        // A missing code reads as 0, which fails the comparison instead of throwing, so the
        // remaining rows still run.
        EXPECT_LT(reply.body.value("code", 0), 0) << c.what << ": " << reply.body.dump();
        EXPECT_FALSE(reply.body.value("msg", "").empty()) << c.what;
    }
}

TEST_F(MalformedRequestTest, AFormThatIsNoFormOrNoPostGetsAnEnvelope) {
    for (const auto& [body, type] : std::vector<std::pair<std::string, std::string>>{
             {"%%%&&&==&=%zz", "application/x-www-form-urlencoded"},
             {"{\"action\":\"getTime\"}", "application/json"},
             {std::string(20000, 'a'), "application/x-www-form-urlencoded"},
             {"", "text/plain"}}) {
        // Sends the bytes as they are, without the form encoding that call() relies on. The 20000
        // byte body must still be answered with a JSON code and message.
        const HttpReply reply = player.raw(body, type);
        EXPECT_LT(reply.body.value("code", 0), 0) << body.substr(0, 40) << " " << reply.body.dump();
        EXPECT_FALSE(reply.body.value("msg", "").empty());
    }
    httplib::Client client("127.0.0.1", server.port());
    // The same action succeeds when posted, so the refusal is due to the GET method alone.
    const auto get = client.Get("/api?action=getTime");
    ASSERT_TRUE(get);
    EXPECT_LT(nlohmann::json::parse(get->body).value("code", 0), 0);
}

TEST_F(MalformedRequestTest, TheLogNamesRequestsButNoPasswords) {
    TestPlayer registering(server.port());
    registering.call("newUser", {{"name", "Logged Person"},
                                 {"username", "logged"},
                                 {"email", "l@example.com"},
                                 {"password", "Hunter2Secret"},
                                 {"repassword", "Hunter2Secret"}});
    registering.signIn("logged", "Hunter2Secret");
    // A request made with the session gives the log a chance to show the cookie, which the loop
    // below looks for.
    registering.call("getProfileScore", {{"id_user", std::to_string(registering.id)}});
    const auto lines = server.logLines();
    bool sawLogin = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("Hunter2Secret"), std::string::npos) << line;
        // Cuts off the 11 characters of "zq_session=" and searches for the token itself, so a line
        // that merely names the cookie does not fail.
        EXPECT_EQ(line.find(registering.cookie.substr(11)), std::string::npos) << line;
        if (line.find("action=doLogin") != std::string::npos &&
            line.find("username=logged") != std::string::npos) {
            sawLogin = true;
            EXPECT_NE(line.find("password=***"), std::string::npos) << line;
        }
    }
    // Without this check an empty log, or one that leaves out sign-ins, would pass the loop above.
    EXPECT_TRUE(sawLogin);
}

TEST(LogLineTest, FieldsAreMaskedShortenedAndEscaped) {
    // The fields keep their order, but r is left out. All three secrets become ***, whatever their
    // length. The line break turns into \x0a, so a value cannot start a log line of its own, and
    // the name of 100 letters is cut to 48 plus three dots.
    const std::string line = describeFields({{"action", "doLogin"},
                                             {"r", "0.25"},
                                             {"password", "pw"},
                                             {"repassword", "pw"},
                                             {"facebook", "pw"},
                                             {"username", "two\nlines"},
                                             {"name", std::string(100, 'n')}});
    EXPECT_EQ(line,
              "action=doLogin password=*** repassword=*** facebook=*** username=two\\x0alines "
              "name=" +
                  std::string(48, 'n') + "...");
}

TEST(SessionCookieTest, TheTokenIsFoundAmongOtherCookies) {
    // A token has 64 characters; the shorter value further down is treated as no token at all.
    const std::string token(64, 'f');
    EXPECT_EQ(sessionTokenFrom("zq_session=" + token), token);
    EXPECT_EQ(sessionTokenFrom("a=1; zq_session=" + token + "; b=2"), token);
    EXPECT_EQ(sessionTokenFrom("zq_session=short"), "");
    // The name must match from its beginning: a plain search for "zq_session=" would also hit the
    // end of this longer cookie name.
    EXPECT_EQ(sessionTokenFrom("other_zq_session=" + token), "");
    EXPECT_EQ(sessionTokenFrom(""), "");
}

}  // namespace
}  // namespace devserver::test
