// The API client against the fake HTTP client: the form it sends, what its replies raise, the
// trace lines.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "framework/Trace.h"
#include "services/APICall.h"

namespace model_test {
namespace {

using nlohmann::json;

// Sends calls through MainModel::API, answers them by hand with the fake HTTP client, and reads
// what arrives on the bus under the callback name "PING". No reply comes until a test gives one,
// so a test can look at the state in between. Tracing is on during each test because several of
// them compare the captured standard output.
class ApiCall : public ModelFixture {
  protected:
    void SetUp() override {
        ModelFixture::SetUp();
        APICall::API_PATH = "http://api.test/index.php";
        bus.watch("PING");
        setTraceEnabled(true);
    }
    void TearDown() override {
        // The switch is not part of the fixture, so it would stay on for later tests if it were
        // not turned off here.
        setTraceEnabled(false);
        ModelFixture::TearDown();
    }
};

TEST_F(ApiCall, PostsTheActionAndEveryVariableAsText) {
    MainModel::API->call(
        "PING", "saveAnswer",
        {{"answer_time", 2.5}, {"id_user", 42}, {"is_correct", 1}, {"note", "a b"}});
    const auto& request = http.lastSent();
    EXPECT_EQ(request.method, rt::FakeHttpClient::Method::PostForm);
    // Only the start of the address is fixed; the value after "r=" is left open.
    EXPECT_TRUE(request.url.starts_with("http://api.test/index.php?r="));
    EXPECT_EQ(request.fields.front(),
              (std::pair<std::string, std::string>{"action", "saveAnswer"}));
    EXPECT_EQ(request.field("answer_time"), "2.5");
    EXPECT_EQ(request.field("id_user"), "42");
    EXPECT_EQ(request.field("is_correct"), "1");
    EXPECT_EQ(request.field("note"), "a b");
    // The action plus the four variables: a field added by the client itself would make this fail.
    EXPECT_EQ(request.fields.size(), 5u);
}

TEST_F(ApiCall, EmptyActionSendsOnlyTheVariablesAndNullVariablesOnlyTheAction) {
    MainModel::API->call("PING", "", {{"id_user", 3}});
    EXPECT_EQ(http.lastSent().fields, (rt::FormFields{{"id_user", "3"}}));
    MainModel::API->call("PING", "getTime");
    EXPECT_EQ(http.lastSent().fields, (rt::FormFields{{"action", "getTime"}}));
}

TEST_F(ApiCall, ReplyIsRaisedOnTheBusUnderTheCallbackName) {
    MainModel::API->call("PING", "getTime");
    EXPECT_TRUE(bus.entries.empty()) << "nothing is raised before the reply";
    http.reply(R"({"code":1,"values":{"timestamp":5}})");
    ASSERT_EQ(bus.entries.size(), 1u);
    // values() gives the inner "values" object, without the "code" around it.
    EXPECT_EQ(bus.last->values(), (json{{"timestamp", 5}}));
}

TEST_F(ApiCall, EachReplyNamesTheActionItAnswersWhateverOrderTheyComeIn) {
    MainModel::API->call("PING", "getRankTable");
    MainModel::API->call("PING", "getRankTableFriends");
    // Index 1 is the second request, so the later call is answered first. The reply below names no
    // id and goes to the one still waiting, getRankTable.
    http.reply("[]", 200, http.pending()[1].id);
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_EQ(bus.last->action, "getRankTableFriends");
    http.reply("[]");
    EXPECT_EQ(bus.last->action, "getRankTable");
}

TEST_F(ApiCall, HttpErrorStatusWithABodyIsAReply) {
    MainModel::API->call("PING", "getTime");
    http.reply(R"({"code":-1,"msg":"down"})", 500);
    ASSERT_EQ(bus.entries.size(), 1u);
    // The code of -1 in the body makes this a failure; the body is still read despite status 500.
    EXPECT_FALSE(bus.last->SUCCESS());
}

TEST_F(ApiCall, BodyThatIsNotJsonRaisesAnEmptyObjectAndTracesIt) {
    MainModel::API->call("PING", "getTime");
    // Capturing starts after the call, which keeps the call's own trace line out of the text.
    testing::internal::CaptureStdout();
    http.reply("<html>Fatal error</html>");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Error parsing JSON"), std::string::npos);
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_EQ(bus.last->values(), json::object());
    // A body that does not parse still reports code 1 and success, so a listener can tell it only
    // by the missing values.
    EXPECT_EQ(bus.last->code(), 1);
    EXPECT_TRUE(bus.last->SUCCESS());
}

// A reply of `depth` arrays, one inside the other, and whether the client must refuse it.
struct NestingCase {
    int depth;
    bool refused;
};

class ApiCallNesting : public ApiCall, public ::testing::WithParamInterface<NestingCase> {};

// Copying or comparing a value recurses once per level: a 100,000-deep reply overflowed the
// stack when a listener read its values.
TEST_P(ApiCallNesting, AReplyNestedTooDeepIsRefusedLikeOneThatDoesNotParse) {
    const NestingCase& c = GetParam();
    MainModel::API->call("PING", "getTime");
    testing::internal::CaptureStdout();
    // Depth 3 gives "[[[]]]". The reply has no "code" or "values" around it, so an accepted one
    // comes back from values() as the array itself.
    http.reply(std::string(c.depth, '[') + std::string(c.depth, ']'));
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_EQ(out.find("Error parsing JSON") != std::string::npos, c.refused) << out;
    // Held by reference, because a copy would recurse through every level of an accepted reply.
    const json& values = bus.last->values();
    EXPECT_EQ(values.is_array(), !c.refused);
    EXPECT_EQ(values == json::object(), c.refused);
}

// The limit itself must still pass and one level more must not, which pins the comparison at the
// boundary; the last case is deep enough to exhaust the stack if it were let through.
INSTANTIATE_TEST_SUITE_P(Depths, ApiCallNesting,
                         ::testing::Values(NestingCase{APICall::MAX_REPLY_DEPTH, false},
                                           NestingCase{APICall::MAX_REPLY_DEPTH + 1, true},
                                           NestingCase{100'000, true}));

TEST_F(ApiCall, TraceNamesTheActionAndNoCredential) {
    testing::internal::CaptureStdout();
    MainModel::API->call("LOGIN", "doLogin", {{"username", "zed"}, {"password", "s3cr3tPw"}});
    const std::string out = testing::internal::GetCapturedStdout();
    // Comparing the whole output, not searching it, shows that neither the name nor the password
    // is printed in any form.
    EXPECT_EQ(out, "API Call: doLogin\n");
}

TEST_F(ApiCall, FailureTracesTheReportAndRaisesNothing) {
    // Put in place before the call so that the failure has an overlay to close.
    FakeLoading& overlay = addLoading();
    MainModel::API->call("PING", "getTime");
    testing::internal::CaptureStdout();
    // A transport failure carries no body, so unlike an error status it gives listeners nothing to
    // wait for.
    http.fail(rt::HttpFailureKind::Dns, "Could not resolve host");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "onJSONLoaderError: Could not resolve host\n");
    EXPECT_EQ(overlay.hides, 1);
    EXPECT_TRUE(bus.entries.empty());
    // Losing one request closes the overlay but does not mark the player as signed out.
    EXPECT_FALSE(user().userLogOut);
}

}  // namespace
}  // namespace model_test
