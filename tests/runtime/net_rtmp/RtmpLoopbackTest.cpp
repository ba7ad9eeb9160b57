/*
 * Runs the RTMP client against a test server over real loopback sockets. Network events are
 * handled only while a test polls, so a test starts an action, polls until the effect shows, then
 * compares the recorded statuses, client calls or peer commands. Tests that expect silence poll
 * for a while first, since an early check would pass before an unwanted event could arrive. The
 * second fixture replaces the client with a raw TCP stream to give the server broken input.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/net/RtmpConnection.h"
#include "runtime/net/TcpStream.h"
#include "support/Poll.h"
#include "support/RtmpTestPeer.h"

namespace rt {
namespace {

struct RecordingClient : IRtmpClient {
    struct Call {
        std::string name;
        std::vector<AmfValue> arguments;
    };
    // The returned answer goes back to the server only when its call carried a transaction id.
    AmfValue onServerCall(const std::string& name,
                          const std::vector<AmfValue>& arguments) override {
        calls.push_back(Call{name, arguments});
        return answer;
    }
    std::vector<Call> calls;
    AmfValue answer = AmfNull{};
};

// A client connection and the test peer on one io_context, polled by hand; the clock is the
// test's own, so time-outs run only when the test advances it.
class RtmpLoopback : public ::testing::Test {
  protected:
    void SetUp() override {
        connection->setClient(&client);
        connection->setStatusHandler(
            [this](const RtmpStatus& status) { statuses.push_back(status.code); });
    }

    /// Polls until `done`, for at most a few seconds of real time (loopback needs far less).
    bool pollUntil(const std::function<bool()>& done) {
        return test_support::pollUntil(
            done, [this] { NetLoop::poll(context); }, std::chrono::seconds(5));
    }
    bool pollUntilStatuses(std::size_t count) {
        return pollUntil([&] { return statuses.size() >= count; });
    }
    /// Keeps polling a while to show that nothing more arrives.
    void pollAWhile() {
        // Polling doesn't advance the clock, so a pending time-out can't fire here.
        for (int i = 0; i < 2000; ++i) {
            NetLoop::poll(context);
        }
    }
    // A failed ASSERT leaves only this helper; the calling test goes on, with a connection that
    // may not be open.
    void connectAndOpen() {
        connection->connect(peer.url(), {1234});
        ASSERT_TRUE(pollUntilStatuses(1));
        ASSERT_EQ(statuses[0], RtmpStatus::kConnectSuccess);
    }

    // The context and clock come first because the peer and the connection are built on them and
    // must be gone before they are. The client also stands before the connection, which is given a
    // plain pointer to it.
    asio::io_context context;
    Clock clock;
    RtmpTestPeer peer{context, clock};
    RecordingClient client;
    Ref<RtmpConnection> connection = make<RtmpConnection>(context, clock);
    std::vector<std::string> statuses;
};

TEST_F(RtmpLoopback, ConnectsWithTheUserIdAsExtraArgument) {
    connectAndOpen();
    EXPECT_TRUE(connection->connected());
    ASSERT_EQ(peer.connects().size(), 1u);
    const RtmpCommand& request = peer.connects()[0];
    EXPECT_EQ(request.transactionId, 1);
    EXPECT_EQ(request.arguments, std::vector<AmfValue>{1234});
    const AmfValue& object = request.commandObject;
    EXPECT_EQ(object.property("app")->stringOr(""), "zulmo");
    EXPECT_EQ(object.property("tcUrl")->stringOr(""), peer.url());
    EXPECT_EQ(object.property("flashVer")->stringOr(""), RtmpConnection::kFlashVersion);
    EXPECT_EQ(object.property("objectEncoding")->numberOr(-1), 0);
}

TEST_F(RtmpLoopback, ClientCallsReachThePeerInOrder) {
    connectAndOpen();
    connection->call("updateStatus", {1});
    connection->call("getUsers", {});
    ASSERT_TRUE(pollUntil([&] { return peer.commands().size() >= 2; }));
    // Transaction id 0 marks a call that expects no answer.
    EXPECT_EQ(peer.commands()[0], (RtmpCommand{"updateStatus", 0, AmfNull{}, {1}}));
    EXPECT_EQ(peer.commands()[1], (RtmpCommand{"getUsers", 0, AmfNull{}, {}}));
}

TEST_F(RtmpLoopback, ServerCallsReachTheClientObjectAndGetAnswers) {
    connectAndOpen();
    peer.push("timeToNextRound", {AmfArray{45678, "17"}});
    ASSERT_TRUE(pollUntil([&] { return !client.calls.empty(); }));
    EXPECT_EQ(client.calls[0].name, "timeToNextRound");
    EXPECT_EQ(client.calls[0].arguments, (std::vector<AmfValue>{AmfArray{45678, "17"}}));

    // A call with a transaction id gets the client object's answer; onBWCheck gets 0 from the
    // connection itself.
    client.answer = "pong";
    peer.push("whoAreYou", {}, 5);
    peer.push("onBWCheck", {}, 6);
    ASSERT_TRUE(pollUntil([&] { return peer.commands().size() >= 2; }));
    EXPECT_EQ(peer.commands()[0], (RtmpCommand{"_result", 5, AmfNull{}, {"pong"}}));
    EXPECT_EQ(peer.commands()[1], (RtmpCommand{"_result", 6, AmfNull{}, {0}}));
    // These are timeToNextRound and whoAreYou; onBWCheck didn't get as far as the client object.
    EXPECT_EQ(client.calls.size(), 2u);
}

TEST_F(RtmpLoopback, RejectionIsFollowedByClosed) {
    peer.setConnectReply(RtmpTestPeer::ConnectReply::Reject);
    connection->connect(peer.url(), {1234});
    ASSERT_TRUE(pollUntilStatuses(2));
    // Two statuses have arrived; polling on would bring out an unwanted third.
    pollAWhile();
    EXPECT_EQ(statuses,
              (std::vector<std::string>{RtmpStatus::kConnectRejected, RtmpStatus::kConnectClosed}));
    EXPECT_FALSE(connection->connected());
}

TEST_F(RtmpLoopback, SilenceFailsAfterTheConnectLimit) {
    peer.setConnectReply(RtmpTestPeer::ConnectReply::Silence);
    connection->connect(peer.url(), {1234});
    // Waits until the connect command has reached the peer, so that what runs out is the wait for
    // its answer and not the handshake.
    ASSERT_TRUE(pollUntil([&] { return peer.connects().size() == 1; }));
    // One step short of the limit must do nothing. The last step fires the time-out inside
    // advanceBy itself, so the status is there without another poll.
    clock.advanceBy(RtmpConnection::kConnectTimeout - 1);
    pollAWhile();
    EXPECT_TRUE(statuses.empty());
    clock.advanceBy(1);
    EXPECT_EQ(statuses, std::vector<std::string>{RtmpStatus::kConnectFailed});
    EXPECT_FALSE(connection->connected());
    // The abandoned attempt's socket is closed and reports nothing more.
    ASSERT_TRUE(pollUntil([&] { return peer.openConnections() == 0; }));
    EXPECT_EQ(statuses.size(), 1u);
}

TEST_F(RtmpLoopback, ThePeerClosingGivesClosedToAHandlerThatDropsTheConnection) {
    connectAndOpen();
    // The handler gives up the fixture's reference while the connection is still calling it, so
    // the connection has to stay alive until that call returns. The code is stored before the
    // reference is dropped.
    connection->setStatusHandler([this](const RtmpStatus& status) {
        statuses.push_back(status.code);
        connection = nullptr;
    });
    peer.closeAll();
    ASSERT_TRUE(pollUntilStatuses(2));
    pollAWhile();
    EXPECT_EQ(statuses[1], RtmpStatus::kConnectClosed);
    EXPECT_EQ(connection, nullptr);
}

TEST_F(RtmpLoopback, CallsOutsideAnOpenConnectionAreDropped) {
    peer.setConnectReply(RtmpTestPeer::ConnectReply::Silence);
    // One call comes before connecting and one while the answer is pending; neither may be queued
    // and sent later.
    connection->call("getUsers", {});
    connection->connect(peer.url(), {1});
    connection->call("getUsers", {});
    ASSERT_TRUE(pollUntil([&] { return peer.connects().size() == 1; }));
    pollAWhile();
    EXPECT_TRUE(peer.commands().empty());
}

TEST_F(RtmpLoopback, OwnCloseReportsNothing) {
    connectAndOpen();
    connection->close();
    ASSERT_TRUE(pollUntil([&] { return peer.openConnections() == 0; }));
    pollAWhile();
    // The one status is the success from opening; closing from this side doesn't report
    // kConnectClosed.
    EXPECT_EQ(statuses.size(), 1u);
    EXPECT_FALSE(connection->connected());
}

TEST_F(RtmpLoopback, UnreachableOrInvalidAddressesFail) {
    const Ref<RtmpServer> closed = make<RtmpServer>(context, clock);
    std::string error;
    // Port 0 lets the system choose a free port. Closing the server again leaves an address where
    // nothing listens, for the first URL below.
    ASSERT_TRUE(closed->listen("127.0.0.1", 0, error)) << error;
    const std::uint16_t port = closed->port();
    closed->close();

    // The other two have a wrong scheme and a port above 65535. One connection object serves all
    // three, so a failure must leave it ready for another connect.
    for (const std::string& url :
         {"rtmp://127.0.0.1:" + std::to_string(port) + "/zulmo",
          std::string("http://127.0.0.1/zulmo"), std::string("rtmp://127.0.0.1:99999/zulmo")}) {
        SCOPED_TRACE(url);
        statuses.clear();
        connection->connect(url, {1});
        ASSERT_TRUE(pollUntilStatuses(1));
        EXPECT_EQ(statuses, std::vector<std::string>{RtmpStatus::kConnectFailed});
    }
}

TEST_F(RtmpLoopback, AReconnectReplacesTheOpenConnection) {
    connectAndOpen();
    connection->connect(peer.url(), {99});
    ASSERT_TRUE(pollUntilStatuses(2));
    // The second status is a success, so the replaced connection wasn't reported as closed.
    EXPECT_EQ(statuses[1], RtmpStatus::kConnectSuccess);
    ASSERT_TRUE(pollUntil([&] { return peer.openConnections() == 1; }));
    EXPECT_EQ(peer.connects().back().arguments, std::vector<AmfValue>{99});
}

class RtmpServerDrops : public RtmpLoopback {
  protected:
    /// A raw TCP client that sends `bytes` once connected.
    Ref<TcpStream> rawClient(std::vector<std::uint8_t> bytes) {
        auto stream = TcpStream::create(context);
        // A plain pointer, because a Ref held by the stream's own handler would be a cycle that
        // keeps the stream alive. The caller must therefore hold the returned Ref while polling.
        TcpStream* raw = stream.get();
        stream->setHandlers({[raw, bytes] {
                                 raw->startReading();
                                 raw->send(bytes);
                             },
                             nullptr, nullptr});
        stream->connect("127.0.0.1", peer.port());
        return stream;
    }
};

TEST_F(RtmpServerDrops, AClientSendingGarbage) {
    // 4000 bytes are more than a client's whole handshake of 1 + 1536 + 1536 = 3073, so the server
    // isn't left waiting for input.
    const auto stream = rawClient(std::vector<std::uint8_t>(4000, 0x42));
    ASSERT_TRUE(pollUntil([&] { return !peer.endings().empty(); }));
    EXPECT_NE(peer.endings()[0].find("protocol error"), std::string::npos) << peer.endings()[0];
    EXPECT_EQ(peer.openConnections(), 0u);
}

TEST_F(RtmpServerDrops, AClientThatNeverFinishesTheHandshake) {
    // These are four of the 1537 bytes that open a handshake. Polling delivers them before the
    // clock moves, so the time-out hits a handshake that has begun.
    const auto stream = rawClient({RtmpHandshake::kVersion, 1, 2, 3});
    ASSERT_TRUE(pollUntil([&] { return peer.openConnections() == 1; }));
    pollAWhile();
    clock.advanceBy(RtmpServerConnection::kHandshakeTimeout);
    ASSERT_EQ(peer.endings().size(), 1u);
    EXPECT_EQ(peer.openConnections(), 0u);
}

}  // namespace
}  // namespace rt
