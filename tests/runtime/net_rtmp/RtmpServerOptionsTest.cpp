/*
 * Runs real servers and clients over loopback to check the limits on a server's connections: the
 * time allowed for a connect, the total, the share of one address and the sockets still
 * unconnected. Network work advances when the shared io_context is polled, so a test starts an
 * action, polls until its effect shows, then checks client statuses, the server's connection list
 * and the log. Two tests use the fixture's server; the other two build their own with different
 * options on the same context, clock and log.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/net/NetLoop.h"
#include "runtime/net/RtmpConnection.h"
#include "runtime/net/RtmpServer.h"
#include "runtime/net/RtmpStatus.h"
#include "support/Poll.h"

namespace rt {
namespace {

// The expected log line in the first test spells out 5000 ms, so the two must change together.
constexpr Millis kWait = 5000;

// A server with a small limit and a connect wait shorter than the client's own time-out, and
// real clients on one io_context. A client connecting with 1 is accepted, any other is left
// waiting. The clock is the test's, so the wait runs out only when the test advances it.
class RtmpServerOptions : public ::testing::Test {
  protected:
    struct Client {
        Ref<RtmpConnection> connection;
        std::vector<std::string> statuses;
    };

    void SetUp() override {
        server->setHandlers(
            {[](const RtmpServerConnectionPtr& connection, const RtmpCommand& command) {
                 if (command.arguments == std::vector<AmfValue>{1}) {
                     connection->accept();
                 }
             },
             nullptr, nullptr});
        std::string error;
        ASSERT_TRUE(server->listen("127.0.0.1", 0, error)) << error;
    }

    Client& connect(double userId) { return connectTo(*server, userId); }
    // Returns once the connect is started, with no status yet; the caller has to poll before
    // reading `statuses`.
    Client& connectTo(RtmpServer& to, double userId) {
        auto client = std::make_unique<Client>();
        client->connection = make<RtmpConnection>(context, clock);
        // The status handler keeps this pointer. It stays valid when `clients` grows, because the
        // vector moves the unique_ptr and not the Client it owns.
        Client* raw = client.get();
        client->connection->setStatusHandler(
            [raw](const RtmpStatus& status) { raw->statuses.push_back(status.code); });
        // The servers listen on port 0, which lets the system pick a free port, so the real one
        // has to be asked for.
        client->connection->connect("rtmp://127.0.0.1:" + std::to_string(to.port()) + "/zulmo",
                                    {userId});
        clients.push_back(std::move(client));
        return *raw;
    }
    Client& connectAccepted() {
        Client& client = connect(1);
        // EXPECT is used here because the ASSERT macros return without a value and so cannot stand
        // in a function that returns a reference.
        EXPECT_TRUE(pollUntil([&] { return !client.statuses.empty(); }));
        EXPECT_EQ(client.statuses, std::vector<std::string>{RtmpStatus::kConnectSuccess});
        return client;
    }

    /// Polls until `done`, for at most a few seconds of real time (loopback needs far less).
    bool pollUntil(const std::function<bool()>& done) {
        return test_support::pollUntil(
            done, [this] { NetLoop::poll(context); }, std::chrono::seconds(5));
    }

    // Order matters: the server is built from `context` and `clock` and its log callback writes to
    // `log`, so these three come first. Destruction runs in reverse, so the clients go first and
    // the context last.
    asio::io_context context;
    Clock clock;
    std::vector<std::string> log;
    Ref<RtmpServer> server = make<RtmpServer>(
        context, clock,
        RtmpServer::Options{.maxConnections = 2,
                            .connectWaitMs = kWait,
                            .log = [this](const std::string& line) { log.push_back(line); }});
    std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(RtmpServerOptions, AConnectionNotAcceptedWithinTheWaitIsClosed) {
    Client& accepted = connectAccepted();
    Client& waiting = connect(2);
    // The second connection must be open at the server before the clock moves, or its wait would
    // not be measured from time zero.
    ASSERT_TRUE(pollUntil([&] { return server->connections().size() == 2; }));
    clock.advanceBy(kWait - 1);
    // There is no event to wait for when nothing should happen, so a fixed number of polls gives
    // the server ample chance to close the connection too early, at 4999 ms.
    for (int i = 0; i < 2000; ++i) {
        NetLoop::poll(context);
    }
    EXPECT_EQ(server->connections().size(), 2u);
    EXPECT_TRUE(waiting.statuses.empty());

    // This brings the clock to exactly 5000 ms, so the limit itself already counts as run out. The
    // accepted client is just as old and must survive.
    clock.advanceBy(1);
    ASSERT_TRUE(pollUntil([&] { return !waiting.statuses.empty(); }));
    EXPECT_EQ(waiting.statuses, std::vector<std::string>{RtmpStatus::kConnectFailed});
    ASSERT_EQ(server->connections().size(), 1u);
    EXPECT_TRUE(server->connections()[0]->accepted());
    EXPECT_TRUE(accepted.connection->connected());
    EXPECT_EQ(log,
              std::vector<std::string>{"rtmp: connection 2 dropped: no connect within 5000 ms"});
}

TEST_F(RtmpServerOptions, ClientsBeyondTheLimitAreRefusedUntilOneLeaves) {
    Client& first = connectAccepted();
    connectAccepted();
    // User id 1 would be accepted, so a failure here can come from the limit of 2 and not from the
    // handler.
    Client& refused = connect(1);
    ASSERT_TRUE(pollUntil([&] { return !refused.statuses.empty(); }));
    EXPECT_EQ(refused.statuses, std::vector<std::string>{RtmpStatus::kConnectFailed});
    EXPECT_EQ(server->connections().size(), 2u);
    EXPECT_EQ(log, std::vector<std::string>{"rtmp: refused a client: 2 connections open"});

    first.connection->close();
    // The server learns of the close through the socket, so the place is free only after some
    // polling; connecting sooner could be refused again.
    ASSERT_TRUE(pollUntil([&] { return server->connections().size() == 1; }));
    connectAccepted();
    EXPECT_EQ(server->connections().size(), 2u);
}

TEST_F(RtmpServerOptions, OneAddressGetsOnlyItsShareOfConnections) {
    Ref<RtmpServer> narrow = make<RtmpServer>(
        context, clock,
        RtmpServer::Options{.maxPerAddress = 1,
                            .log = [this](const std::string& line) { log.push_back(line); }});
    narrow->setHandlers({[](const RtmpServerConnectionPtr& connection, const RtmpCommand&) {
                             connection->accept();
                         },
                         nullptr, nullptr});
    std::string error;
    ASSERT_TRUE(narrow->listen("127.0.0.1", 0, error)) << error;
    Client& first = connectTo(*narrow, 1);
    // The first client must hold the single place before the second one starts, otherwise it would
    // be open which of them is refused.
    ASSERT_TRUE(pollUntil([&] { return !first.statuses.empty(); }));
    Client& second = connectTo(*narrow, 1);
    ASSERT_TRUE(pollUntil([&] { return !second.statuses.empty(); }));
    EXPECT_EQ(first.statuses, std::vector<std::string>{RtmpStatus::kConnectSuccess});
    EXPECT_EQ(second.statuses, std::vector<std::string>{RtmpStatus::kConnectFailed});
    EXPECT_EQ(
        log, std::vector<std::string>{"rtmp: refused a client: 1 connections open from 127.0.0.1"});
}

// Four idle sockets against a limit of 2 unconnected force two evictions and leave two open. The
// player is a third unconnected socket until its connect arrives, so one more idle socket goes:
// three evictions, with the player and one idle socket left. The total limit of 3 is not what
// drops them.
TEST_F(RtmpServerOptions, SocketsThatNeverConnectMakeRoomForNewClients) {
    Ref<RtmpServer> narrow = make<RtmpServer>(
        context, clock,
        RtmpServer::Options{.maxConnections = 3,
                            .maxUnconnected = 2,
                            .log = [this](const std::string& line) { log.push_back(line); }});
    narrow->setHandlers({[](const RtmpServerConnectionPtr& connection, const RtmpCommand&) {
                             connection->accept();
                         },
                         nullptr, nullptr});
    std::string error;
    ASSERT_TRUE(narrow->listen("127.0.0.1", 0, error)) << error;
    const asio::ip::tcp::endpoint at(asio::ip::make_address("127.0.0.1"), narrow->port());
    // The sockets stay open to the end of the test, so a falling count comes from the server and
    // not from clients leaving.
    std::vector<std::unique_ptr<asio::ip::tcp::socket>> idle;
    for (int i = 0; i < 4; ++i) {
        idle.push_back(std::make_unique<asio::ip::tcp::socket>(context));
        // This blocking connect needs no polling, since the kernel completes the TCP handshake
        // from the listen queue before the server accepts.
        idle.back()->connect(at);
    }
    const std::string evicted = "dropped: newer clients wait for their connect";
    // Matches part of a line, so the count does not depend on which connection a line names.
    const auto evictions = [&] {
        return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(evicted) != std::string::npos;
        });
    };
    ASSERT_TRUE(pollUntil([&] { return evictions() == 2; }));
    EXPECT_EQ(narrow->connections().size(), 2u);

    Client& player = connectTo(*narrow, 1);
    ASSERT_TRUE(pollUntil([&] { return !player.statuses.empty(); }));
    EXPECT_EQ(player.statuses, std::vector<std::string>{RtmpStatus::kConnectSuccess});
    EXPECT_EQ(evictions(), 3);
    EXPECT_EQ(narrow->connections().size(), 2u);
}

}  // namespace
}  // namespace rt
