/*
 * Checks when network traffic counts as busy, using a fake HTTP client, a fake connection and a
 * wall clock that the tests move by hand. The fixture hands the fake connection to the activity
 * object and keeps the wrapper it returns. Tests act as the game through the wrapper and as the
 * server through the fake, then look at the busy state between the two.
 */
#include <gtest/gtest.h>

#include "init/NetworkActivity.h"
#include "support/FakeHttpClient.h"
#include "support/FakeRtmpConnection.h"

namespace {

class NetworkActivityTest : public testing::Test {
  protected:
    NetworkActivityTest() {
        rt::HttpClient::setMain(&http_);
        auto fake = rt::make<rt::FakeRtmpConnection>();
        // The raw pointer is taken before the move, since the fake then belongs to the wrapper. It
        // may be used only while the connection is alive.
        fake_ = fake.get();
        connection_ = activity_->watch(std::move(fake));
        connection_->setStatusHandler(
            [this](const rt::RtmpStatus& s) { codes_.push_back(s.code); });
    }
    // The main client is global and http_ dies with the fixture, so the pointer is cleared first.
    ~NetworkActivityTest() override { rt::HttpClient::setMain(nullptr); }

    rt::Millis wall_ = 0;
    rt::FakeHttpClient http_;
    // The lambda reads wall_ at each call, so a test moves time just by assigning to it.
    rt::Ref<NetworkActivity> activity_ = rt::make<NetworkActivity>([this] { return wall_; });
    rt::FakeRtmpConnection* fake_ = nullptr;
    rt::Ref<rt::IRtmpConnection> connection_;
    std::vector<std::string> codes_;
};

TEST_F(NetworkActivityTest, AnUnansweredRequestIsBusy) {
    EXPECT_FALSE(activity_->busy());
    http_.get(
        "http://127.0.0.1:1/", [](const rt::HttpReply&) {}, [](const rt::HttpFailure&) {});
    EXPECT_TRUE(activity_->busy());
    http_.reply("{}");
    EXPECT_FALSE(activity_->busy());
}

TEST_F(NetworkActivityTest, AConnectionAttemptIsBusyUntilItsFirstReport) {
    const std::vector<std::function<void(rt::FakeRtmpConnection&)>> reports = {
        [](rt::FakeRtmpConnection& c) { c.succeed(); },
        [](rt::FakeRtmpConnection& c) { c.fail(); },
        [](rt::FakeRtmpConnection& c) { c.reject(); },
    };
    // Success, failure and rejection must each end the attempt, and the same connection is used
    // again for the next round.
    for (const auto& report : reports) {
        connection_->connect("rtmp://127.0.0.1:1/zulmo", {});
        connection_->connect("rtmp://127.0.0.1:1/zulmo", {});  // a new attempt counts once
        EXPECT_EQ(activity_->attempts(), 1u);
        EXPECT_TRUE(activity_->busy());
        report(*fake_);
        EXPECT_EQ(activity_->attempts(), 0u);
        EXPECT_FALSE(activity_->busy());
    }
    // One code from each of the three rounds: the repeated connect adds none, and watching does
    // not swallow the owner's status handler.
    EXPECT_EQ(codes_.size(), 3u) << "reports still reach the owner";

    connection_->connect("rtmp://127.0.0.1:1/zulmo", {});
    connection_->close();
    EXPECT_EQ(activity_->attempts(), 0u) << "closed by its owner";
    connection_->connect("rtmp://127.0.0.1:1/zulmo", {});
    connection_ = nullptr;
    // Letting go of the wrapper in mid-attempt must lower the count too, or the activity would
    // stay busy with no report left to come. fake_ is not touched after this.
    EXPECT_EQ(activity_->attempts(), 0u) << "dropped by its owner";
}

/// Takes the server's calls the way the game-server link does.
struct CountingClient : rt::IRtmpClient {
    rt::AmfValue onServerCall(const std::string& name,
                              const std::vector<rt::AmfValue>& arguments) override {
        names.push_back(name);
        // The argument count serves as a recognisable answer: one argument gives 1.0, which the
        // test expects back from serverCall.
        return rt::AmfValue(static_cast<double>(arguments.size()));
    }
    std::vector<std::string> names;
};

TEST_F(NetworkActivityTest, ACallIsBusyUntilTheServerCallsOrAWhilePassed) {
    CountingClient client;
    connection_->setClient(&client);
    connection_->connect("rtmp://127.0.0.1:1/zulmo", {});
    fake_->succeed();
    wall_ = 1000;
    connection_->call("getUsers", {});
    EXPECT_EQ(fake_->calls().size(), 1u);
    EXPECT_TRUE(activity_->busy());
    // The server's call need not carry the name of the game's call: "nPlayersUpdate" settles
    // "getUsers".
    rt::AmfValue answer = fake_->serverCall("nPlayersUpdate", {rt::AmfValue(4.0)});
    EXPECT_FALSE(activity_->busy());
    EXPECT_EQ(client.names, std::vector<std::string>{"nPlayersUpdate"});
    EXPECT_EQ(answer, rt::AmfValue(1.0)) << "the game's answer goes back to the server";

    connection_->call("updateStatus", {rt::AmfValue(1.0)});
    // The call is made at wall time 1000, so it is busy up to 1000 + kCallGrace - 1 and idle from
    // exactly 1000 + kCallGrace.
    wall_ += NetworkActivity::kCallGrace - 1;
    EXPECT_TRUE(activity_->busy());
    wall_ += 1;
    EXPECT_FALSE(activity_->busy()) << "a call the server does not answer";
}

}  // namespace
