// The players-online request through the remoting gateway.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Red5Fixture.h"
#include "runtime/net/Amf0Writer.h"
#include "runtime/net/ByteWriter.h"
#include "runtime/net/RemotingEnvelope.h"

namespace red5_test {
namespace {

/// A gateway reply with one body for `target`.
std::string gatewayReply(const std::string& target, const rt::AmfValue& value) {
    // An AMF packet is a version, a header count and a body count, followed by the bodies. Here
    // there are no headers and one body, made of the target, a response name and a length before
    // its value.
    std::vector<std::uint8_t> out;
    rt::ByteWriter writer(out);
    rt::Amf0Writer amf(out);
    writer.u16(0);
    writer.u16(0);
    writer.u16(1);
    amf.writeUtf8(target);
    amf.writeUtf8("null");
    // All bits set is the format's way to say that the length is unknown, so nothing has to be
    // measured first.
    writer.u32(0xffffffff);
    amf.write(value);
    return std::string(out.begin(), out.end());
}

class Red5RemoteTest : public Red5Fixture {
  protected:
    void SetUp() override {
        Red5Fixture::SetUp();
        link().onlinePlayersUpdatedSignal.add([this](int n) { players.push_back(n); });
        link().red5Error.add([this](Red5ErrorInfo error) { errors.push_back(error); });
        // Starts at a count that no reply here carries, so an untouched value can be told from an
        // updated one.
        Game::onlinePlayers = 3;
    }
    std::vector<int> players;
    std::vector<Red5ErrorInfo> errors;
};

TEST_F(Red5RemoteTest, TheResultCountsThePlayersOnline) {
    link().remote.getUsers();
    const rt::FakeHttpClient::Request& sent = http.lastSent();
    EXPECT_EQ(sent.method, rt::FakeHttpClient::Method::PostBytes);
    EXPECT_EQ(sent.url, kRemoteUrl);
    EXPECT_EQ(sent.contentType, "application/x-amf");
    EXPECT_EQ(sent.body, rt::RemotingEnvelope::encodeRequest("RemoteClass.getUsers", {}));

    http.reply(gatewayReply("/1/onResult", 12));
    EXPECT_EQ(Game::onlinePlayers, 12);
    EXPECT_EQ(players, std::vector<int>{12});
    EXPECT_TRUE(errors.empty());
}

TEST_F(Red5RemoteTest, FaultsRaiseOnlyTheErrorSignal) {
    const rt::AmfValue fault =
        rt::AmfObject{"", {{"code", "Server.Processing"}, {"description", "no such service"}}};
    link().remote.getUsers();
    http.reply(gatewayReply("/1/onStatus", fault));
    link().remote.getUsers();
    http.fail(rt::HttpFailureKind::Connection, "connection refused");
    // A string where a number is expected counts neither as a result nor as a fault: three calls
    // leave two errors and no player count.
    link().remote.getUsers();
    http.reply(gatewayReply("/1/onResult", "nobody"));

    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].message, "no such service");
    EXPECT_EQ(errors[0].origin, "RemoteClass.getUsers");
    EXPECT_EQ(errors[1].message, "connection refused");
    EXPECT_TRUE(players.empty());
    EXPECT_EQ(Game::onlinePlayers, 3);
}

TEST_F(Red5RemoteTest, NoGatewaySettingMeansNoRequest) {
    applySettings(kRed5Url, "");
    // The empty gateway is only picked up by a link built after the setting changes; the fixture's
    // own link stays open.
    const rt::Ref<Red5Conn> other = rt::make<Red5Conn>(kRed5Url, 3, 1200);
    EXPECT_FALSE(other->remote.opened());
    other->remote.getUsers();
    EXPECT_TRUE(http.sent().empty());
    EXPECT_TRUE(link().remote.opened());
}

TEST_F(Red5RemoteTest, DroppingTheLinkCancelsAWaitingRequest) {
    link().remote.getUsers();
    MainModel::ROOM = nullptr;
    MainModel::RED5 = nullptr;
    // No reply was given, so an empty list means the request was withdrawn when the link went.
    EXPECT_TRUE(http.pending().empty());
}

}  // namespace
}  // namespace red5_test
