/*
 * Checks calls to a remoting gateway: how a call is packed into an AMF envelope, how the reply is
 * unpacked, and how the client turns the outcome into a callback. The envelope tests work on bytes
 * alone. The client tests go through FakeHttpClient, which holds a request until the test answers
 * it. The reply helper builds gateway answers for both groups; a request names /1 as its response,
 * and its answer comes back to /1/onResult or /1/onStatus.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/net/Amf0Writer.h"
#include "runtime/net/ByteWriter.h"
#include "runtime/net/RemotingClient.h"
#include "runtime/net/RemotingEnvelope.h"
#include "support/FakeHttpClient.h"

namespace rt {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// A gateway reply: `headers` AMF0 headers, then one body per (target, value).
Bytes reply(const std::vector<std::pair<std::string, AmfValue>>& bodies, std::uint16_t version = 0,
            int headers = 0) {
    Bytes out;
    // Both writers append to the same vector, so the order of the calls below is the order of the
    // bytes.
    ByteWriter writer(out);
    Amf0Writer amf(out);
    writer.u16(version);
    writer.u16(static_cast<std::uint16_t>(headers));
    for (int i = 0; i < headers; ++i) {
        amf.writeUtf8("AppendToGatewayUrl");
        writer.u8(0);
        // 0xffffffff stands for an unknown length, so the decoder has to find the end of the value
        // by decoding it.
        writer.u32(0xffffffff);
        amf.write("?session=1");
    }
    writer.u16(static_cast<std::uint16_t>(bodies.size()));
    for (const auto& [target, value] : bodies) {
        amf.writeUtf8(target);
        amf.writeUtf8("null");
        writer.u32(0xffffffff);
        amf.write(value);
    }
    return out;
}

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(RemotingEnvelope, EncodesOneBodyWithTheArgumentArray) {
    // Version 0, no headers, one body, then 0x14 = 20 as the length of the target. After the
    // target come the response name /1, the body length 5 and the five bytes of an empty strict
    // array.
    Bytes expected = {0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x14};
    const std::string target = "RemoteClass.getUsers";
    expected.insert(expected.end(), target.begin(), target.end());
    expected.insert(expected.end(), {0x00, 0x02, '/', '1', 0x00, 0x00, 0x00, 0x05,  //
                                     0x0a, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(RemotingEnvelope::encodeRequest(target, {}), expected);

    const Bytes withArguments = RemotingEnvelope::encodeRequest("Room.join", {7, "a"});
    const Bytes tail = Amf0Writer::encode(std::vector<AmfValue>{AmfArray{7, "a"}});
    // Comparing from the back checks the argument array without counting the bytes in front of it.
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), withArguments.rbegin()));
}

TEST(RemotingEnvelope, DecodesResultsAndFaults) {
    const AmfValue fault = AmfObject{"", {{"code", "Server.Error"}, {"description", "boom"}}};
    struct Case {
        const char* name;
        Bytes bytes;
        RemotingReply::Kind kind;
        AmfValue value;
    };
    // The last case has a body for /2 first; the decoder must pass over its value 1 and return the
    // 2 sent to /1.
    const std::vector<Case> cases = {
        {"result", reply({{"/1/onResult", 12}}), RemotingReply::Kind::Result, 12},
        {"fault", reply({{"/1/onStatus", fault}}), RemotingReply::Kind::Fault, fault},
        {"after a header", reply({{"/1/onResult", 3}}, 0, 1), RemotingReply::Kind::Result, 3},
        {"after another body", reply({{"/2/onResult", 1}, {"/1/onResult", 2}}),
         RemotingReply::Kind::Result, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RemotingDecoded decoded = RemotingEnvelope::decodeReply(c.bytes);
        ASSERT_TRUE(decoded.reply) << decoded.error;
        EXPECT_EQ(decoded.reply->kind, c.kind);
        EXPECT_EQ(decoded.reply->value, c.value);
    }

    // Version 3 gateways put AMF3 values behind the switch marker.
    Bytes amf3 = reply({{"/1/onResult", AmfNull{}}}, 3);
    // The reply ends in the one-byte null marker. Replacing it with 0x11 and adding 04 0c turns
    // the value into the AMF3 integer 12.
    amf3.back() = 0x11;
    amf3.insert(amf3.end(), {0x04, 0x0c});
    const RemotingDecoded decoded = RemotingEnvelope::decodeReply(amf3);
    ASSERT_TRUE(decoded.reply) << decoded.error;
    EXPECT_EQ(decoded.reply->value, AmfValue(12));
}

TEST(RemotingEnvelope, ReportsRepliesWithoutAnAnswer) {
    Bytes truncated = reply({{"/1/onResult", 12}});
    // Removing three bytes cuts into the eight-byte number at the end. The last input in the list
    // below claims 65535 headers and has none.
    truncated.resize(truncated.size() - 3);
    for (const Bytes& bytes :
         {Bytes{}, truncated, reply({{"/2/onResult", 1}}), Bytes{0, 0, 0xff, 0xff}}) {
        const RemotingDecoded decoded = RemotingEnvelope::decodeReply(bytes);
        EXPECT_FALSE(decoded.reply);
        EXPECT_FALSE(decoded.error.empty());
    }
}

class RemotingClientTest : public ::testing::Test {
  protected:
    void call() {
        remoting.call(
            "RemoteClass.getUsers", {}, [this](const AmfValue& value) { result = value; },
            [this](const RemotingFault& failure) { fault = failure; });
    }

    FakeHttpClient http;
    // Built on http, which must therefore be declared first and is destroyed after it.
    RemotingClient remoting{"http://127.0.0.1:5080/zulmo/gateway", http};
    // Optionals tell a handler that never ran from one that received a null value.
    std::optional<AmfValue> result;
    std::optional<RemotingFault> fault;
};

TEST_F(RemotingClientTest, PostsTheEnvelopeAndHandsBackTheResult) {
    call();
    ASSERT_EQ(http.pending().size(), 1u);
    const FakeHttpClient::Request& request = http.lastSent();
    EXPECT_EQ(request.method, FakeHttpClient::Method::PostBytes);
    EXPECT_EQ(request.url, "http://127.0.0.1:5080/zulmo/gateway");
    EXPECT_EQ(request.contentType, "application/x-amf");
    EXPECT_EQ(request.body, RemotingEnvelope::encodeRequest("RemoteClass.getUsers", {}));
    EXPECT_FALSE(result);

    http.reply(text(reply({{"/1/onResult", 12}})));
    EXPECT_EQ(result, AmfValue(12));
    EXPECT_FALSE(fault);
}

TEST_F(RemotingClientTest, TurnsEveryFailureIntoOneFault) {
    const AmfValue serverFault =
        AmfObject{"", {{"faultCode", "Server.Processing"}, {"faultString", "no such service"}}};
    struct Case {
        const char* name;
        std::function<void(FakeHttpClient&)> answer;
        std::string code;
        std::string description;
    };
    // An empty description means that the text isn't checked. The reply "<html>" fails on its
    // first two bytes, 0x3c68, which are read as the envelope version.
    const std::vector<Case> cases = {
        {"server fault",
         [&](FakeHttpClient& h) {
             h.reply(text(reply({{"/1/onStatus", serverFault}})));
         },
         "Server.Processing", "no such service"},
        {"transport failure", [](FakeHttpClient& h) { h.fail(); }, RemotingFault::kCallFailed,
         "connection refused"},
        {"error status", [](FakeHttpClient& h) { h.reply("oops", 500); },
         RemotingFault::kCallFailed, "HTTP status 500"},
        {"unreadable reply", [](FakeHttpClient& h) { h.reply("<html>"); },
         RemotingFault::kBadVersion, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture, so a fault left from the previous one would hide a missing
        // one.
        result.reset();
        fault.reset();
        call();
        c.answer(http);
        EXPECT_FALSE(result);
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->code, c.code);
        if (!c.description.empty()) {
            EXPECT_EQ(fault->description, c.description);
        }
    }
}

TEST(RemotingClient, DroppingTheClientCancelsItsCalls) {
    FakeHttpClient http;
    bool called = false;
    {
        // Leaving the scope destroys the client while its request is still waiting. That must
        // withdraw the request without running either handler, so cancelling doesn't count as a
        // failure to report.
        RemotingClient remoting("http://127.0.0.1/gateway", http);
        remoting.call(
            "RemoteClass.getUsers", {}, [&](const AmfValue&) { called = true; },
            [&](const RemotingFault&) { called = true; });
        EXPECT_EQ(http.pendingCount(), 1u);
    }
    EXPECT_EQ(http.pendingCount(), 0u);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace rt
