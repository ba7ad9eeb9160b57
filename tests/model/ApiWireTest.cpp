// The API client with the real HTTP client against a loopback server the test starts.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

#include "ModelFixture.h"
#include "runtime/http/LoopbackServer.h"
#include "runtime/net/CurlHttpClient.h"
#include "services/APICall.h"
#include "support/Poll.h"

namespace model_test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

/// What the server saw of one request.
struct Seen {
    std::string method;
    std::string contentType;
    std::string r;
    // Parsed again from the raw body, so nothing from the address query can mix into it.
    httplib::Params body;
};

// The test thread runs the client by polling, while the server calls its handler on threads of its
// own. Requests therefore pass between them under the mutex, and a request whose action is "slow"
// waits on the gate until the test opens it.
class ApiWire : public ModelFixture {
  protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Comes after the base SetUp, which installs the fake client as the main one.
        rt::HttpClient::setMain(&curl);
        // One request per connection, so stopping never waits on an idle kept-alive one.
        server.server.set_keep_alive_max_count(1);
        server.server.Post("/api", [this](const httplib::Request& req, httplib::Response& res) {
            Seen seen{
                req.method, req.get_header_value("Content-Type"), req.get_param_value("r"), {}};
            httplib::detail::parse_query_text(req.body, seen.body);
            const auto action = seen.body.find("action");
            const std::string name = action == seen.body.end() ? "" : action->second;
            {
                std::lock_guard lock(mutex);
                requests.push_back(seen);
            }
            if (name == "slow") {
                gate.wait();
            }
            res.set_content(json{{"code", 1}, {"values", {{"action", name}}}}.dump(),
                            "application/json");
        });
        APICall::API_PATH = server.start() + "/api";
        bus.watch("PING");
    }

    void TearDown() override {
        // A handler still waiting on the gate would keep its server thread blocked, so the gate
        // opens first even when a test failed halfway.
        openGate();
        ModelFixture::TearDown();
    }

    /// Lets the held "slow" request answer.
    void openGate() {
        // A promise takes its value once; a second set_value would throw std::future_error, and
        // TearDown calls this again after a test did.
        if (!gateOpened) {
            gateOpened = true;
            release.set_value();
        }
    }

    /// Polls the client until `count` replies were raised, for at most ten seconds.
    bool pollForEvents(std::size_t count) {
        bool ended = test_support::pollUntil(
            [&] {
                // Having nothing pending also ends the wait, so a lost reply fails at once and not
                // after the time limit.
                return bus.entries.size() >= count || rt::HttpClient::main().pendingCount() == 0;
            },
            [] { rt::HttpClient::main().poll(); });
        // The wait may have ended only because the client went idle, so the number of entries
        // decides.
        return ended && bus.entries.size() >= count;
    }

    std::vector<Seen> seen() {
        std::lock_guard lock(mutex);
        return requests;
    }

    static std::string replyAction(const BusLog::Entry& entry) {
        return ZulmoEvent(entry.type, entry.data).values().at("action").get<std::string>();
    }

    rt::CurlHttpClient curl;
    bool gateOpened = false;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::mutex mutex;
    std::vector<Seen> requests;
    // Declared last and so destroyed first, while the mutex, list and gate its handler uses still
    // exist.
    rt::test::LoopbackServer server;
};

TEST_F(ApiWire, PostsAnEscapedFormWithAFreshCacheBuster) {
    // In a form body & and = separate fields, + stands for a space and % starts an escape, so each
    // must be escaped to come back unchanged.
    const std::string tricky = "a&b=c+d e%";
    const std::string accented = "S\u00e3o Paulo \u2713";
    MainModel::API->call("PING", "newUser", {{"name", tricky}, {"city", accented}, {"age", 30}});
    // An empty action sends no action field at all, which also marks this request below.
    MainModel::API->call("PING", "", {{"id_user", 7}});
    ASSERT_TRUE(pollForEvents(2));

    const auto all = seen();
    ASSERT_EQ(all.size(), 2u);
    for (const Seen& request : all) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
        ASSERT_FALSE(request.r.empty());
        const double r = std::stod(request.r);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
        EXPECT_EQ(request.body.count("r"), 0u) << "r travels in the address only";
    }
    EXPECT_NE(all[0].r, all[1].r);

    // The two requests may reach the server in either order.
    const bool inOrder = all[0].body.count("action") == 1;
    const auto& withAction = all[inOrder ? 0 : 1].body;
    const auto& withoutAction = all[inOrder ? 1 : 0].body;
    EXPECT_EQ(withAction,
              (httplib::Params{
                  {"action", "newUser"}, {"name", tricky}, {"city", accented}, {"age", "30"}}));
    EXPECT_EQ(withoutAction, (httplib::Params{{"id_user", "7"}}));
}

TEST_F(ApiWire, TwoCallsWithOneCallbackRaiseTwoEventsInCompletionOrder) {
    MainModel::API->call("PING", "slow");
    MainModel::API->call("PING", "fast");
    // The held request stays pending, so the wait ends by the reply to the second call.
    ASSERT_TRUE(pollForEvents(1));
    ASSERT_EQ(bus.entries.size(), 1u);
    EXPECT_EQ(replyAction(bus.entries[0]), "fast");

    openGate();
    ASSERT_TRUE(pollForEvents(2));
    EXPECT_EQ(replyAction(bus.entries[1]), "slow");
    EXPECT_EQ(bus.types(), (std::vector<std::string>{"PING", "PING"}));
}

// The client against a port nobody listens on, so each call fails on connecting.
class ApiWireFailure : public ModelFixture {
  protected:
    void SetUp() override {
        ModelFixture::SetUp();
        rt::HttpClient::setMain(&curl);
        {
            rt::test::LoopbackServer closed;
            APICall::API_PATH = closed.start() + "/api";
        }  // the port is free again: connections are refused
        bus.watch("PING");
        bus.watch(ZulmoEvent::EXIT_GAME);
    }

    // Waits for the client to go idle and not for events, since a failure may raise none.
    bool pollUntilIdle() {
        return test_support::pollUntil([this] { return curl.pendingCount() == 0; },
                                       [this] { curl.poll(); });
    }

    rt::CurlHttpClient curl;
};

TEST_F(ApiWireFailure, WhileOnlineHidesTheOverlayAndRaisesNothing) {
    FakeLoading& overlay = addLoading();
    MainModel::API->call("PING", "getTime");
    ASSERT_TRUE(pollUntilIdle());
    EXPECT_EQ(overlay.hides, 1);
    EXPECT_TRUE(bus.entries.empty());
    EXPECT_FALSE(user().userLogOut);
    // A sign-out moves to the login screen after one second, so two seconds would bring a hidden
    // one to light.
    rt::Clock::main().advanceBy(2000);
    EXPECT_TRUE(navigator.moves.empty());
}

TEST_F(ApiWireFailure, WhileOfflineAlsoSignsThePlayerOut) {
    FakeLoading& overlay = addLoading();
    network.setNetwork(false);
    rt::Clock::main().advanceBy(1000);  // the sign-out of the network loss itself ends
    // Clears what the network loss left behind, so that what follows comes from the failed call
    // alone.
    bus.entries.clear();
    navigator.moves.clear();
    user().userLogOut = false;

    MainModel::API->call("PING", "getTime");
    ASSERT_TRUE(pollUntilIdle());
    EXPECT_EQ(overlay.hides, 1);
    EXPECT_EQ(bus.types(), (std::vector<std::string>{ZulmoEvent::EXIT_GAME}));
    EXPECT_TRUE(user().userLogOut);
    rt::Clock::main().advanceBy(999);
    EXPECT_TRUE(navigator.moves.empty());
    // The move comes exactly 1000 milliseconds after the sign-out.
    rt::Clock::main().advanceBy(1);
    EXPECT_EQ(navigator.moves,
              (std::vector<std::pair<std::string, std::string>>{{"login", "right"}}));
}

}  // namespace
}  // namespace model_test
