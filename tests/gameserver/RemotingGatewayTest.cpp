// The remoting gateway over loopback HTTP, on the HTTP server's threads as in the running
// server, counting the game server's players.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>
#include <vector>

#include "DevServer.h"
#include "GameTestServer.h"
#include "RemotingGateway.h"
#include "TestClient.h"
#include "runtime/net/Amf0Writer.h"
#include "runtime/net/ByteWriter.h"
#include "runtime/net/RemotingEnvelope.h"

namespace devserver::test {
namespace {

// Runs the HTTP server on its own thread while the test acts as its client, so a call can block
// for its reply without the test having to poll.
class RemotingGatewayTest : public ::testing::Test {
  protected:
    RemotingGatewayTest() {
        // The gateway is installed and the port bound before the thread starts, so a request made
        // right after construction finds both in place.
        gateway.install(http.http());
        port = http.bind("127.0.0.1", 0);
        thread = std::thread([this] { http.run(); });
    }
    ~RemotingGatewayTest() override {
        // run() has to return before join() can. Destroying a thread that is still joinable would
        // end the process.
        http.stop();
        thread.join();
    }

    httplib::Result post(const std::vector<std::uint8_t>& body) {
        httplib::Client client("127.0.0.1", port);
        return client.Post(RemotingGateway::kPath, std::string(body.begin(), body.end()),
                           rt::RemotingEnvelope::kContentType);
    }
    rt::RemotingDecoded call(const std::string& target) {
        const auto result = post(rt::RemotingEnvelope::encodeRequest(target, {}));
        // A failed connection or another status becomes a result without a reply, so a test that
        // finds a reply also knows that the status was 200.
        if (!result || result->status != 200) {
            return {std::nullopt, "no reply"};
        }
        const std::string& body = result->body;
        return rt::RemotingEnvelope::decodeReply(
            std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    }

    // The two bots count as players, which is why the tests expect 2 before anyone connects.
    GameTestServer server{2};
    DevServer http{server.api, [](const std::string&) {}, 2};
    RemotingGateway gateway{[this] { return server.game.playersOnline(); },
                            [](const std::string&) {}};
    int port = 0;
    std::thread thread;
};

TEST_F(RemotingGatewayTest, GetUsersCountsThePlayersOnlineWithTheBots) {
    const auto alone = call(RemotingGateway::kGetUsers);
    ASSERT_TRUE(alone.reply) << alone.error;
    EXPECT_EQ(alone.reply->kind, rt::RemotingReply::Kind::Result);
    EXPECT_EQ(alone.reply->value, rt::AmfValue(2));

    // One connected player on top of the two bots gives 3.
    TestClient player(server);
    ASSERT_TRUE(player.connectAs(server.signedInUser()));
    const auto joined = call(RemotingGateway::kGetUsers);
    ASSERT_TRUE(joined.reply) << joined.error;
    EXPECT_EQ(joined.reply->value, rt::AmfValue(3));
}

TEST_F(RemotingGatewayTest, AnotherTargetGetsAFault) {
    const auto reply = call("RemoteClass.dropTables");
    // A fault still travels as a normal reply with status 200; the kind and the code tell it
    // apart.
    ASSERT_TRUE(reply.reply) << reply.error;
    EXPECT_EQ(reply.reply->kind, rt::RemotingReply::Kind::Fault);
    const rt::AmfValue* code = reply.reply->value.property("code");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->stringOr(""), RemotingGateway::kUnknownTarget);
}

TEST_F(RemotingGatewayTest, EveryCallOfAnEnvelopeGetsItsAnswer) {
    std::vector<std::uint8_t> request;
    rt::ByteWriter out(request);
    rt::Amf0Writer amf(request);
    // The envelope is built by hand: version, number of headers, number of calls, then for each
    // call its target, response name, body length and body.
    out.u16(3);  // AMF3 clients send version 3 with AMF0 bodies
    out.u16(0);
    out.u16(2);
    // c_str() gives both pairs the same type, which the braced list needs.
    for (const auto& [target, response] :
         {std::pair{"Nope.nothing", "/1"}, std::pair{RemotingGateway::kGetUsers.c_str(), "/2"}}) {
        amf.writeUtf8(target);
        amf.writeUtf8(response);
        // An empty AMF0 array takes five bytes: one for the type marker and four for a count of
        // zero.
        out.u32(5);
        amf.write(rt::AmfArray{});
    }
    // Asks the gateway directly, without HTTP. The unknown target comes first, so the test also
    // shows that a fault does not stop the calls after it and that answers keep the order of the
    // calls.
    const auto reply = gateway.answer(request);
    ASSERT_TRUE(reply);
    std::string text(reply->begin(), reply->end());
    EXPECT_NE(text.find("/1/onStatus"), std::string::npos);
    EXPECT_NE(text.find("/2/onResult"), std::string::npos);
    EXPECT_LT(text.find("/1/onStatus"), text.find("/2/onResult"));
}

TEST_F(RemotingGatewayTest, BytesThatHoldNoEnvelopeAreABadRequest) {
    // The last body announces a target of 0x20, or 32, bytes but holds only one of them.
    const std::vector<std::vector<std::uint8_t>> bodies = {
        {},
        {0x00},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00},                   // no calls
        {0x00, 0x07, 0x00, 0x00, 0x00, 0x01},                   // an unknown version
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x20, 'R'},  // a target cut short
    };
    for (const auto& body : bodies) {
        const auto result = post(body);
        ASSERT_TRUE(result) << body.size();
        EXPECT_EQ(result->status, 400) << body.size();
    }
    // The gateway still answers a proper call after the bad ones.
    EXPECT_EQ(call(RemotingGateway::kGetUsers).reply->value, rt::AmfValue(2));
}

}  // namespace
}  // namespace devserver::test
