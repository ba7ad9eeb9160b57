/*
 * Turns an AMF0 request envelope into a reply envelope with one body for each call, in the same
 * order. install() reads the HTTP body and hands it to answer(), which takes the calls from
 * callsOf() and encodes either the player count or a fault for each. An envelope that cannot be
 * read whole yields no reply at all, which the HTTP side turns into status 400.
 */
#include "RemotingGateway.h"

#include <fmt/core.h>

#include "runtime/net/Amf0Reader.h"
#include "runtime/net/Amf0Writer.h"
#include "runtime/net/ByteWriter.h"
#include "runtime/net/RemotingEnvelope.h"

namespace devserver {
namespace {

constexpr std::size_t kMaxTargetInFault = 80;
constexpr std::uint16_t kMaxHeaders = 16;

struct Call {
    std::string target;
    std::string response;
};

/// The calls of a request envelope; none when it is malformed.
std::optional<std::vector<Call>> callsOf(std::span<const std::uint8_t> bytes) {
    rt::Amf0Reader reader(bytes);
    // Shares its position with `reader`, so raw integers and AMF values can be read in turn from
    // one stream.
    rt::ByteReader& in = reader.bytes();
    const std::uint16_t version = in.u16();
    const std::uint16_t headers = in.u16();
    if (!reader.ok() || (version != 0 && version != 3) || headers > kMaxHeaders) {
        return std::nullopt;
    }
    // Headers are read just to get past them. Their values have to be decoded, as the length field
    // cannot be relied on for skipping.
    for (std::uint16_t i = 0; i < headers && reader.ok(); ++i) {
        reader.readUtf8();  // name
        in.u8();            // must understand
        in.u32();           // length, often unknown
        reader.readValue();
    }
    const std::uint16_t bodies = in.u16();
    if (bodies == 0 || bodies > RemotingGateway::kMaxBodies) {
        return std::nullopt;
    }
    std::vector<Call> calls;
    for (std::uint16_t i = 0; i < bodies && reader.ok(); ++i) {
        // Braces make the two reads run left to right, target first; as function arguments their
        // order would be open.
        Call call{reader.readUtf8(), reader.readUtf8()};
        in.u32();            // length
        reader.readValue();  // the arguments: no call here takes any
        calls.push_back(std::move(call));
    }
    // A read that failed in the last body ends the loop too, so the calls gathered so far are
    // dropped here.
    if (!reader.ok()) {
        return std::nullopt;
    }
    return calls;
}

rt::AmfValue faultFor(const std::string& target) {
    // A name of 81 bytes is cut to 80 plus three dots, so the caller's text cannot swell the
    // reply.
    const std::string shown =
        target.size() > kMaxTargetInFault ? target.substr(0, kMaxTargetInFault) + "..." : target;
    return rt::AmfObject{"",
                         {{"level", "error"},
                          {"code", RemotingGateway::kUnknownTarget},
                          {"description", "No such service: " + shown}}};
}

}  // namespace

RemotingGateway::RemotingGateway(PlayerCount players, LogSink log)
    : players_(std::move(players)), log_(std::move(log)) {}

std::optional<std::vector<std::uint8_t>> RemotingGateway::answer(
    std::span<const std::uint8_t> request) const {
    const auto calls = callsOf(request);
    if (!calls) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    // Both writers append to `out`, so the calls below must stay in the order of the wire format.
    rt::ByteWriter writer(out);
    rt::Amf0Writer amf(out);
    writer.u16(0);  // version
    writer.u16(0);  // headers
    writer.u16(static_cast<std::uint16_t>(calls->size()));
    for (const Call& call : *calls) {
        const bool known = call.target == kGetUsers;
        const rt::AmfValue value = known ? rt::AmfValue(players_()) : faultFor(call.target);
        // Encoded into a buffer of its own, because the length has to be written ahead of the
        // body.
        const std::vector<std::uint8_t> body = rt::Amf0Writer::encode(std::span(&value, 1));
        // The caller matches replies by its own response name: "/1" comes back as "/1/onResult" or
        // "/1/onStatus".
        amf.writeUtf8(call.response + (known ? "/onResult" : "/onStatus"));
        amf.writeUtf8("null");
        writer.u32(static_cast<std::uint32_t>(body.size()));
        writer.bytes(body);
    }
    return out;
}

void RemotingGateway::install(HttpFront& server, const std::string& path) {
    // The handler keeps `this` and a reference to the server, so neither may move or go away while
    // requests can come in.
    server.Post(path, [this, &server](const httplib::Request& req, httplib::Response& res,
                                      const httplib::ContentReader& reader) {
        std::string body;
        bool tooLong = false;
        if (!server.readBody(reader, body, tooLong)) {
            refuseUnreadBody(res, tooLong);
            // Logged after the refusal, so that the line shows the status set there.
            log_(fmt::format("{} POST {} -> {} (body not read)", req.remote_addr, req.path,
                             res.status));
            return;
        }
        // A view into `body` without a copy; it holds as long as `body` is left unchanged.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
        const auto reply = answer(std::span(bytes, body.size()));
        if (!reply) {
            res.status = 400;
            log_(fmt::format("{} POST {} -> 400 (no envelope)", req.remote_addr, req.path));
            return;
        }
        res.status = 200;
        res.set_content(std::string(reply->begin(), reply->end()),
                        rt::RemotingEnvelope::kContentType);
        log_(fmt::format("{} POST {} ({} bytes) -> 200", req.remote_addr, req.path, body.size()));
    });
}

}  // namespace devserver
