/*
 * Writes one call as a remoting packet and searches a reply packet for its answer. A request
 * carries a single call, so one fixed response URI is enough to pair the two. Raw integers and AMF
 * strings alternate in both directions, so the order of the statements is the byte layout and
 * cannot be changed freely.
 */
#include "runtime/net/RemotingEnvelope.h"

#include "runtime/net/Amf0Reader.h"
#include "runtime/net/Amf0Writer.h"
#include "runtime/net/ByteWriter.h"

namespace rt {

namespace {

constexpr std::uint16_t kAmf0Version = 0;

}  // namespace

std::vector<std::uint8_t> RemotingEnvelope::encodeRequest(const std::string& target,
                                                          const std::vector<AmfValue>& arguments) {
    // The arguments become one array, so the body is a single AMF value even when there are none.
    const std::vector<AmfValue> values{AmfValue(AmfArray(arguments))};
    // Encoded separately first, because its byte count is written ahead of it.
    const std::vector<std::uint8_t> body = Amf0Writer::encode(values);
    std::vector<std::uint8_t> out;
    ByteWriter writer(out);
    Amf0Writer amf(out);
    writer.u16(kAmf0Version);
    writer.u16(0);  // headers
    writer.u16(1);  // bodies
    amf.writeUtf8(target);
    amf.writeUtf8(kResponseUri);
    writer.u32(static_cast<std::uint32_t>(body.size()));
    writer.bytes(body);
    return out;
}

RemotingDecoded RemotingEnvelope::decodeReply(std::span<const std::uint8_t> bytes) {
    Amf0Reader reader(bytes);
    ByteReader& in = reader.bytes();
    in.u16();  // version: 0 or 3, both carry AMF0 values here
    const std::uint16_t headers = in.u16();
    // Headers are decoded only to get past them. The length field is not used: decoding the value
    // finds its end. A count larger than the data ends at the first failed read.
    for (std::uint16_t i = 0; i < headers && reader.ok(); ++i) {
        reader.readUtf8();  // name
        in.u8();            // must understand
        in.u32();           // length, often unknown (0xffffffff)
        reader.readValue();
    }
    const std::uint16_t bodies = in.u16();
    for (std::uint16_t i = 0; i < bodies && reader.ok(); ++i) {
        const std::string target = reader.readUtf8();
        reader.readUtf8();  // response
        in.u32();           // length
        AmfValue value = reader.readValue();
        // Tested before the target is compared, so a value cut short is reported as the reader's
        // error and not returned as an answer.
        if (!reader.ok()) {
            break;
        }
        // For "/1" this matches "/1/onResult". A body with another target is passed over, its
        // value already consumed, and the loop goes on.
        if (target == kResponseUri + "/onResult") {
            return {RemotingReply{RemotingReply::Kind::Result, std::move(value)}, ""};
        }
        if (target == kResponseUri + "/onStatus") {
            return {RemotingReply{RemotingReply::Kind::Fault, std::move(value)}, ""};
        }
    }
    return {std::nullopt, reader.ok() ? "no reply to " + kResponseUri : reader.error()};
}

}  // namespace rt
