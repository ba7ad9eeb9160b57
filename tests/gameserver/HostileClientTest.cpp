// Clients that break the rules are dropped with a log line while the server and the other
// connections go on: garbage, a handshake left half done, a connection that never connects,
// a chunk size beyond any limit, a chunk longer than its header says, a long message before the
// connect, and a client that never reads what it asked for.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "GameRules.h"
#include "GameTestServer.h"
#include "RawClient.h"
#include "TestClient.h"
#include "runtime/net/ByteWriter.h"
#include "runtime/net/RtmpServer.h"

namespace devserver::test {
namespace {

std::vector<std::uint8_t> randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

/// A type 0 chunk header on chunk stream `csid` for a message of `length` bytes.
std::vector<std::uint8_t> chunkHeader(std::uint8_t csid, std::uint32_t length, std::uint8_t type) {
    std::vector<std::uint8_t> out;
    rt::ByteWriter w(out);
    w.u8(csid);
    w.u24(0);  // timestamp
    w.u24(length);
    w.u8(type);
    w.u32le(0);  // message stream
    return out;
}

class HostileClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(good.connectAs(server.signedInUser()));
        good.call("updateStatus", {1});
        good.sync();
        good.received.clear();
    }

    bool pollWith(RawClient& raw, const std::function<bool()>& done,
                  std::chrono::seconds bound = GameTestServer::kPollBound) {
        return server.pollUntil(
            done, [&] { raw.pump(); }, bound);
    }
    void handshake(RawClient& raw) {
        raw.flush();
        ASSERT_TRUE(pollWith(raw, [&] {
            raw.receive();
            return raw.session.ready();
        }));
    }
    /// Connects as a signed-in user and waits for the answer.
    void connect(RawClient& raw) {
        const rt::AmfObject app{"", {{"app", "zulmo"}}};
        raw.session.send({"connect", 1, app, {static_cast<double>(server.signedInUser())}});
        raw.flush();
        ASSERT_TRUE(pollWith(raw, [&] {
            for (const rt::RtmpCommand& c : raw.receive()) {
                if (c.name == "_result") {
                    return true;
                }
            }
            return false;
        }));
    }
    bool droppedByServer(RawClient& raw) {
        return pollWith(raw, [&] { return raw.closedByServer(); });
    }
    /// The good client still hears the round and gets answers; only it is left connected.
    void expectTheServerGoesOn() {
        good.sync();
        good.received.clear();
        const std::int64_t next = rules::roundIdAt(server.clock.nowMs()) + 1;
        server.setTime(rules::roundStartMs(next));
        good.sync();
        ASSERT_FALSE(good.pushes().empty());
        EXPECT_EQ(good.pushes().back(), "roundStart [" + std::to_string(next) + "]");
        EXPECT_TRUE(server.pollUntil([&] { return server.game.openConnections() == 1; }));
        EXPECT_EQ(server.game.counts(), (Lobby::Counts{1, 1}));
    }

    GameTestServer server;
    TestClient good{server};
};

TEST_F(HostileClientTest, GarbageInsteadOfAHandshake) {
    RawClient raw(server.context, server.port);
    std::vector<std::uint8_t> bytes = randomBytes(4096, 1);
    bytes[0] = 0x16;  // not RTMP's version 3 (a TLS record, say)
    raw.send(bytes);
    ASSERT_TRUE(droppedByServer(raw));
    EXPECT_TRUE(server.logged({"dropped", "protocol error"}));
    expectTheServerGoesOn();
}

TEST_F(HostileClientTest, GarbageAfterTheHandshake) {
    RawClient raw(server.context, server.port);
    handshake(raw);
    raw.send(randomBytes(64 * 1024, 2));
    ASSERT_TRUE(droppedByServer(raw));
    EXPECT_TRUE(server.logged({"dropped", "protocol error"}));
    expectTheServerGoesOn();
}

TEST_F(HostileClientTest, AHandshakeLeftHalfDone) {
    RawClient raw(server.context, server.port);
    std::vector<std::uint8_t> start = raw.session.takeOutput();
    start.resize(700);
    raw.send(start);
    ASSERT_TRUE(pollWith(raw, [&] { return server.game.openConnections() == 2; }));
    server.setTime(server.clock.nowMs() + rt::RtmpServerConnection::kHandshakeTimeout);
    ASSERT_TRUE(droppedByServer(raw));
    EXPECT_TRUE(server.logged({"dropped", "no handshake"}));
    expectTheServerGoesOn();
}

TEST_F(HostileClientTest, AConnectionThatNeverConnectsGetsNoAnswersAndIsClosed) {
    RawClient raw(server.context, server.port);
    handshake(raw);
    raw.session.send({"getUsers", 0, rt::AmfNull{}, {}});
    raw.flush();
    good.sync();
    std::vector<rt::RtmpCommand> heard;
    ASSERT_TRUE(pollWith(raw, [&] {
        for (auto& c : raw.receive()) {
            heard.push_back(c);
        }
        return raw.unsent() == 0;
    }));
    good.sync();
    raw.receive();
    server.setTime(server.clock.nowMs() + rt::RtmpServer::Options{}.connectWaitMs);
    ASSERT_TRUE(droppedByServer(raw));
    for (auto& c : raw.receive()) {
        heard.push_back(c);
    }
    EXPECT_TRUE(heard.empty()) << heard.front().name;
    EXPECT_TRUE(server.logged({"no connect within"}));
    expectTheServerGoesOn();
}

TEST_F(HostileClientTest, AChunkSizeBeyondAnyLimit) {
    RawClient raw(server.context, server.port);
    handshake(raw);
    raw.send(chunkHeader(2, 4, 1));
    raw.send(std::vector<std::uint8_t>{0x7f, 0xff, 0xff, 0xff});
    raw.send(chunkHeader(3, 0xffffff, 20));
    raw.send(randomBytes(100'000, 3));
    ASSERT_TRUE(droppedByServer(raw));
    EXPECT_TRUE(server.logged({"dropped", "protocol error", "16777215 bytes"}));
    expectTheServerGoesOn();
}

TEST_F(HostileClientTest, AChunkLongerThanItsHeaderSays) {
    RawClient raw(server.context, server.port);
    handshake(raw);
    raw.session.send({"connect", 1, rt::AmfObject{"", {{"app", "zulmo"}}}, {12.0}});
    std::vector<std::uint8_t> message = raw.session.takeOutput();
    // The header announces 30 bytes; the whole command follows in one piece.
    std::vector<std::uint8_t> bytes = chunkHeader(3, 30, 20);
    bytes.insert(bytes.end(), message.begin() + 12, message.end());
    raw.send(bytes);
    ASSERT_TRUE(droppedByServer(raw));
    EXPECT_TRUE(server.logged({"dropped", "protocol error"}));
    expectTheServerGoesOn();
}

TEST_F(HostileClientTest, AMessageLongerThanAConnectBeforeTheConnect) {
    RawClient raw(server.context, server.port);
    handshake(raw);
    // A 1 MB message is allowed once connected, not before: it is dropped at its header.
    raw.send(chunkHeader(3, 1'000'000, 20));
    raw.send(randomBytes(20'000, 5));
    ASSERT_TRUE(droppedByServer(raw));
    EXPECT_TRUE(server.logged({"dropped", "protocol error", "1000000 bytes"}));
    expectTheServerGoesOn();
}

TEST_F(HostileClientTest, AClientThatNeverReads) {
    RawClient raw(server.context, server.port, 4096);
    handshake(raw);
    connect(raw);
    raw.reading = false;
    // Far more answers than the server holds for one client: each asks for the player count.
    raw.session.send({"getUsers", 0, rt::AmfNull{}, {}});
    raw.flush();
    raw.session.send({"getUsers", 0, rt::AmfNull{}, {}});
    const std::vector<std::uint8_t> request = raw.session.takeOutput();
    for (int i = 0; i < 250'000; ++i) {
        raw.send(request);
    }
    // The server has to read and answer some 100,000 calls first.
    ASSERT_TRUE(pollWith(
        raw, [&] { return server.game.openConnections() == 1; }, std::chrono::seconds(60)));
    EXPECT_TRUE(server.logged({"connection 2 (user", "dropped"}));
    expectTheServerGoesOn();
}

}  // namespace
}  // namespace devserver::test
