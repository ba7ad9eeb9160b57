// The link over real loopback sockets, against the RTMP test peer.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Red5Fixture.h"
#include "runtime/net/NetLoop.h"
#include "support/Poll.h"
#include "support/RtmpTestPeer.h"

namespace red5_test {
namespace {

// The link's own connections on the process's network loop and clock, as the game runs them.
class Red5Loopback : public Red5Fixture {
  protected:
    // The empty factory takes the place of the base's fake one before the link is made, so the
    // link opens real sockets. The 1200 is the reconnect wait in milliseconds that the tests below
    // step over. The signals write to the same log as the fake overlay, so their order can be
    // compared.
    void SetUp() override {
        Red5Fixture::SetUp();
        Red5Conn::setConnectionFactory({});
        link_ = rt::make<Red5Conn>(peer.url(), 3, 1200);
        link_->red5ConnectedSignal.add([this](std::string code, bool reconnected) {
            log.push_back(code + (reconnected ? " again" : ""));
        });
        link_->red5DisconnectedSignal.add([this](std::string code) { log.push_back(code); });
        link_->red5ServerDown.add([this](std::string) { log.push_back("server down"); });
    }
    void TearDown() override {
        // Releasing the link closes its sockets, and this must come before the base resets the
        // state the link runs on.
        link_ = nullptr;
        // Lets the peer see the sockets close before it goes.
        pollAWhile();
        Red5Fixture::TearDown();
    }

    /// Polls until `done`, for at most a few seconds of real time (loopback needs far less).
    static bool pollUntil(const std::function<bool()>& done) {
        // The limit turns a message that never arrives into a failed assertion and not a hang, so
        // callers check the result.
        return test_support::pollUntil(
            done, [] { rt::NetLoop::poll(); }, std::chrono::seconds(5));
    }
    /// Keeps polling a while to show that nothing more arrives.
    static void pollAWhile() {
        for (int i = 0; i < 2000; ++i) {
            rt::NetLoop::poll();
        }
    }
    bool pollUntilLogged(std::size_t count) {
        // Waits for at least count lines, so a surplus line does not block the wait and is left
        // for the comparison of the whole log.
        return pollUntil([&] { return log.size() >= count; });
    }
    void connectAndOpen() {
        link_->connect();
        ASSERT_TRUE(pollUntilLogged(2));
        ASSERT_EQ(log, (std::vector<std::string>{rt::RtmpStatus::kConnectSuccess, "hide"}));
        // Drops the two lines of a normal connect, so tests start from an empty log.
        log.clear();
    }

    // Shares the network loop and clock with the link, so one poll moves both ends.
    rt::RtmpTestPeer peer{rt::NetLoop::context(), rt::Clock::main()};
    rt::Ref<Red5Conn> link_;
};

TEST_F(Red5Loopback, ConnectsWithTheUserIdAndSendsClientCalls) {
    // Set before connecting, because the id travels as the connect call's only argument. It
    // differs from the fixture's 1234, so an old value would show.
    user().id = 4321;
    connectAndOpen();
    ASSERT_EQ(peer.connects().size(), 1u);
    EXPECT_EQ(peer.connects()[0].arguments, std::vector<rt::AmfValue>{4321});
    EXPECT_EQ(peer.connects()[0].commandObject.property("app")->stringOr(""), "zulmo");

    link_->updateStatus(1);
    link_->getTimeToNextRound(2);
    ASSERT_TRUE(pollUntil([&] { return peer.commands().size() >= 2; }));
    EXPECT_EQ(peer.commands()[0].name, "updateStatus");
    EXPECT_EQ(peer.commands()[0].arguments, std::vector<rt::AmfValue>{1});
    EXPECT_EQ(peer.commands()[1].name, "getTimeToNextRound");
    EXPECT_EQ(peer.commands()[1].arguments, std::vector<rt::AmfValue>{2});
}

TEST_F(Red5Loopback, ServerPushesRaiseTheirSignals) {
    connectAndOpen();
    std::vector<int> times;
    link_->timeToNextRoundSignal.add([&](int seconds, int millis, int round) {
        times = {seconds, millis, round};
    });
    peer.push("timeToNextRound", {rt::AmfArray{45678, "17"}});
    ASSERT_TRUE(pollUntil([&] { return !times.empty(); }));
    EXPECT_EQ(times, (std::vector<int>{45, 45678, 17}));

    peer.push("onBWCheck", {}, 4);
    ASSERT_TRUE(pollUntil([&] { return !peer.commands().empty(); }));
    // The reply repeats the transaction id 4 from the push, which is how RTMP matches a result to
    // its call.
    EXPECT_EQ(peer.commands()[0], (rt::RtmpCommand{"_result", 4, rt::AmfNull{}, {0}}));
}

TEST_F(Red5Loopback, ARejectionIsFollowedByADisconnectAndNoReconnect) {
    peer.setConnectReply(rt::RtmpTestPeer::ConnectReply::Reject);
    link_->connect();
    ASSERT_TRUE(pollUntilLogged(2));
    // 5000 ms is well past the 1200 ms wait, so a retry would have shown up as a second connect.
    rt::Clock::main().advanceBy(5000);
    pollAWhile();
    EXPECT_EQ(log, (std::vector<std::string>{"server down", rt::RtmpStatus::kConnectClosed}));
    EXPECT_EQ(peer.connects().size(), 1u);
    // The signal has been raised, yet one rejection does not leave the link marked as down.
    EXPECT_FALSE(link_->serverDown());
}

TEST_F(Red5Loopback, APeerClosingTheConnectionLeadsToAReconnect) {
    connectAndOpen();
    peer.closeAll();
    ASSERT_TRUE(pollUntilLogged(1));
    EXPECT_EQ(log[0], rt::RtmpStatus::kConnectClosed);
    // The wait runs on the manual clock, so it must be stepped, while the new handshake needs real
    // polling.
    rt::Clock::main().advanceBy(1200);
    // Three lines in all: the close, the success marked as a repeat, and the overlay hiding.
    ASSERT_TRUE(pollUntilLogged(3));
    EXPECT_EQ(log, (std::vector<std::string>{rt::RtmpStatus::kConnectClosed,
                                             rt::RtmpStatus::kConnectSuccess + " again", "hide"}));
    EXPECT_EQ(peer.connects().size(), 2u);
}

TEST_F(Red5Loopback, SignOutClosesWithoutASignal) {
    connectAndOpen();
    link_->disconnect();
    ASSERT_TRUE(pollUntil([&] { return peer.openConnections() == 0; }));
    // Unlike a close by the peer, signing out starts no retry, so the peer still counts one
    // connect after the wait has long passed.
    rt::Clock::main().advanceBy(5000);
    pollAWhile();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(peer.connects().size(), 1u);
}

}  // namespace
}  // namespace red5_test
