/*
 * Tests the RTMP session without sockets: bytes taken from one session's output are fed to the
 * other by hand. The fixture's pump() carries bytes both ways until both sides are silent,
 * collects the decoded commands and keeps what the client sent, so that a test can read the
 * client's protocol messages back from the raw bytes. Tests in the fixture need a pump for the
 * handshake before they look at messages. The two tests outside it feed broken input and expect
 * the session to fail.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "runtime/net/Amf0Writer.h"
#include "runtime/net/RtmpChunkReader.h"
#include "runtime/net/RtmpChunkWriter.h"
#include "runtime/net/RtmpSession.h"

namespace rt {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The client's part of the handshake is one version byte and two blocks; chunks start right after
// it.
constexpr std::size_t kClientHandshakeSize = 1 + 2 * RtmpHandshake::kBlockSize;

// A client and a server session wired back to back, with everything the client sent kept.
class RtmpSessionPair : public ::testing::Test {
  protected:
    void pump() {
        // Both outputs are taken before either side is fed, so an answer travels in the next
        // round. The bound of 8 keeps two sessions that go on answering each other from looping
        // forever.
        for (int round = 0; round < 8; ++round) {
            const Bytes fromClient = client.takeOutput();
            const Bytes fromServer = server.takeOutput();
            if (fromClient.empty() && fromServer.empty()) {
                return;
            }
            clientSent.insert(clientSent.end(), fromClient.begin(), fromClient.end());
            EXPECT_TRUE(server.receive(fromClient, atServer)) << server.error();
            EXPECT_TRUE(client.receive(fromServer, atClient)) << client.error();
        }
    }

    /// The client's messages after the handshake, as a peer reads them.
    std::vector<RtmpMessage> clientMessages() const {
        // Parsing starts from the first chunk on each call, with a new reader, because later chunk
        // headers can depend on earlier ones. The handshake must already be in `clientSent`:
        // subspan has no defined result for an offset past the end.
        RtmpChunkReader reader;
        std::vector<RtmpMessage> messages;
        EXPECT_TRUE(reader.feed(std::span(clientSent).subspan(kClientHandshakeSize), messages));
        return messages;
    }

    // Gives the first message of the type, so a later one of the same type goes unseen.
    std::optional<RtmpMessage> clientMessage(std::uint8_t type) const {
        for (const RtmpMessage& message : clientMessages()) {
            if (message.type == type) {
                return message;
            }
        }
        return std::nullopt;
    }

    RtmpSession client{RtmpHandshake::Role::Client, 1};
    RtmpSession server{RtmpHandshake::Role::Server, 2};
    std::vector<RtmpCommand> atClient;
    std::vector<RtmpCommand> atServer;
    Bytes clientSent;
};

TEST_F(RtmpSessionPair, ShakesHandsAndCarriesCommandsBothWays) {
    const RtmpCommand connect{"connect", 1, AmfObject{"", {{"app", "zulmo"}}}, {1234}};
    client.send(connect);  // queued behind the handshake
    pump();
    ASSERT_TRUE(client.ready());
    ASSERT_TRUE(server.ready());
    EXPECT_EQ(atServer, std::vector<RtmpCommand>{connect});

    // Longer than the default chunk size: both readers must follow the announced 4096.
    const RtmpCommand push{"roundQuestion", 0, AmfNull{}, {AmfArray{std::string(10000, 'q'), 3}}};
    // With chunks of 4096 bytes the 10000 characters need three chunks; a reader still at the
    // default size would take text for chunk headers.
    server.send(push);
    client.send(push);
    pump();
    EXPECT_EQ(atClient, std::vector<RtmpCommand>{push});
    // `atServer` still holds the connect from the first pump, hence the look at the last entry.
    EXPECT_EQ(atServer.back(), push);
}

TEST_F(RtmpSessionPair, AnswersPingWithPong) {
    pump();
    server.sendPing(0x01020304);
    pump();
    const std::optional<RtmpMessage> pong = clientMessage(RtmpType::kUserControl);
    ASSERT_TRUE(pong);
    // Two bytes of event type, 7 for a ping response, then the four bytes of the ping's timestamp,
    // returned unchanged.
    EXPECT_EQ(pong->payload, (Bytes{0, 7, 1, 2, 3, 4}));
}

TEST_F(RtmpSessionPair, AcknowledgesEachWindowAndAnswersPeerBandwidth) {
    pump();
    server.sendWindowAckSize(200);
    server.sendPeerBandwidth(5000, 2);
    server.send(RtmpCommand{"onBWDone", 0, AmfNull{}, {std::string(300, 'x')}});
    pump();

    const std::optional<RtmpMessage> window = clientMessage(RtmpType::kWindowAckSize);
    ASSERT_TRUE(window);
    // The client answers the peer bandwidth with a window of the same size: 0x1388 is 5000.
    EXPECT_EQ(window->payload, (Bytes{0, 0, 0x13, 0x88}));
    const std::optional<RtmpMessage> ack = clientMessage(RtmpType::kAcknowledgement);
    ASSERT_TRUE(ack);
    // The sequence number counts every byte received, handshake included, past 200 of them.
    const std::uint32_t sequence = (std::uint32_t{ack->payload[0]} << 24) |
                                   (ack->payload[1] << 16) | (ack->payload[2] << 8) |
                                   ack->payload[3];
    // Two handshake blocks plus the 300 characters are a lower bound; a count begun after the
    // handshake would fall short of it.
    EXPECT_GT(sequence, 2 * RtmpHandshake::kBlockSize + 300);
}

TEST_F(RtmpSessionPair, ReadsAmf3CommandMessages) {
    pump();
    // Format byte 0, AMF0 name, id and null, then an AMF3 integer and string.
    Bytes payload = {0x00};
    const Bytes head = Amf0Writer::encode(std::vector<AmfValue>{"nPlayersUpdate", 0, AmfNull{}});
    payload.insert(payload.end(), head.begin(), head.end());
    // 0x11 switches to AMF3 for one value. 0x04 0x2a is the integer 42; 0x06 is a string whose
    // header 0x05 means length 2 shifted left by one, with the low bit marking inline text.
    payload.insert(payload.end(), {0x11, 0x04, 0x2a, 0x11, 0x06, 0x05, 'h', 'i'});
    Bytes bytes;
    // A new writer has no earlier message to refer to, so it sends a full header. The 36-byte
    // payload fits in one chunk at the default size, so the chunk size the real server announced
    // does not matter.
    RtmpChunkWriter writer;
    writer.write(RtmpMessage{9, RtmpType::kCommandAmf3, 0, 0, payload}, bytes);

    ASSERT_TRUE(client.receive(bytes, atClient)) << client.error();
    EXPECT_EQ(atClient, (std::vector<RtmpCommand>{{"nPlayersUpdate", 0, AmfNull{}, {42, "hi"}}}));
}

TEST(RtmpSession, FailsOnAWrongHandshakeVersion) {
    RtmpSession server{RtmpHandshake::Role::Server, 2};
    // The version byte and block are complete, so the session cannot simply be waiting for more
    // input.
    Bytes wrongVersion(1 + RtmpHandshake::kBlockSize, 0);
    wrongVersion[0] = 6;
    std::vector<RtmpCommand> commands;
    EXPECT_FALSE(server.receive(wrongVersion, commands));
    EXPECT_TRUE(server.failed());
    EXPECT_TRUE(server.takeOutput().empty());
}

// The first payload declares a string of 9 bytes and supplies one; the second is valid AMF0 but
// has a number where the command name belongs.
TEST(RtmpSession, FailsOnMalformedCommands) {
    struct Case {
        const char* name;
        Bytes payload;
    };
    const std::vector<Case> cases = {
        {"truncated name", {0x02, 0x00, 0x09, 'x'}},
        {"no name", Amf0Writer::encode(std::vector<AmfValue>{5, 0})},
    };
    std::uint32_t csid = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RtmpSession session{RtmpHandshake::Role::Client, 1};
        RtmpSession peer{RtmpHandshake::Role::Server, 2};
        std::vector<RtmpCommand> commands;
        // One exchange is enough to make the client side ready: its opening goes to the peer, and
        // the peer's reply completes the handshake for it.
        peer.receive(session.takeOutput(), commands);
        session.receive(peer.takeOutput(), commands);
        ASSERT_TRUE(session.ready());

        Bytes bytes;
        RtmpChunkWriter writer;
        writer.write(RtmpMessage{csid++, RtmpType::kCommandAmf0, 0, 0, c.payload}, bytes);
        EXPECT_FALSE(session.receive(bytes, commands));
        // The error has to mention the command, which shows that the chunk itself was read and
        // decoding failed afterwards.
        EXPECT_NE(session.error().find("command"), std::string::npos) << session.error();
        EXPECT_TRUE(commands.empty());
    }
}

}  // namespace
}  // namespace rt
