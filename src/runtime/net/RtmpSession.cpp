/*
 * Turns bytes from an RTMP peer into commands and collects the bytes to send back, without
 * touching a socket. receive() feeds the handshake first and the chunk reader after it, then
 * passes finished messages to handleMessage(), which answers protocol control itself and appends
 * commands for the caller. Outgoing messages meet in write(), which chunks them into output_, or
 * holds them in waiting_ until the handshake is done. The owner has to call takeOutput() after
 * receiving as well as after sending, because receive() can produce replies. The first error
 * sticks and ends the intake.
 */
#include "runtime/net/RtmpSession.h"

#include "runtime/net/Amf0Reader.h"
#include "runtime/net/Amf0Writer.h"
#include "runtime/net/ByteReader.h"
#include "runtime/net/ByteWriter.h"

namespace rt {

namespace {

constexpr std::uint32_t kControlChunkStream = 2;
constexpr std::uint32_t kCommandChunkStream = 3;
constexpr std::uint16_t kStreamBegin = 0;
constexpr std::uint16_t kPingRequest = 6;
constexpr std::uint16_t kPingResponse = 7;

std::vector<std::uint8_t> u32Payload(std::uint32_t value) {
    std::vector<std::uint8_t> payload;
    ByteWriter(payload).u32(value);
    return payload;
}

}  // namespace

// output_ starts with the handshake's opening bytes, so handshake_ must stay declared before
// output_ in the class.
RtmpSession::RtmpSession(RtmpHandshake::Role role, std::uint32_t time, RtmpChunkLimits limits)
    : handshake_(role, time), reader_(limits), output_(handshake_.start()) {}

bool RtmpSession::receive(std::span<const std::uint8_t> data, std::vector<RtmpCommand>& commands) {
    if (failed()) {
        return false;
    }
    // Handshake bytes count too, as this total is what acknowledge() reports.
    received_ += data.size();
    if (!handshake_.done()) {
        // One read can hold the end of the handshake and the first chunks, so what the handshake
        // did not consume goes on to the chunk reader below.
        data = data.subspan(handshake_.feed(data, output_));
        if (handshake_.failed()) {
            fail("the peer does not speak RTMP version 3");
            return false;
        }
        if (!handshake_.done()) {
            return true;
        }
        // The order matters: the announcement is still chunked at the old size, and only then does
        // the writer switch to 4096. The waiting messages follow, so the peer already knows the
        // size they are cut to.
        sendControl(RtmpType::kSetChunkSize, u32Payload(kChunkSize));
        writer_.setChunkSize(kChunkSize);
        for (const RtmpMessage& message : waiting_) {
            writer_.write(message, output_);
        }
        waiting_.clear();
    }
    std::vector<RtmpMessage> messages;
    const bool ok = reader_.feed(data, messages);
    // Messages completed before a fault are still the peer's word.
    for (const RtmpMessage& message : messages) {
        handleMessage(message, commands);
    }
    if (!ok) {
        fail(reader_.error());
    }
    acknowledge();
    return !failed();
}

void RtmpSession::handleMessage(const RtmpMessage& message, std::vector<RtmpCommand>& commands) {
    // A message that breaks the protocol silences the ones behind it in the same batch.
    if (failed()) {
        return;
    }
    ByteReader in(message.payload);
    switch (message.type) {
        case RtmpType::kWindowAckSize:
            peerWindow_ = in.u32();
            break;
        case RtmpType::kSetPeerBandwidth: {
            const std::uint32_t size = in.u32();
            // Replies only when the size differs from the window last announced. If the peer asks
            // for 2500000 twice, the first request sends a window size and the second sends
            // nothing.
            if (in.ok() && size != sentWindow_) {
                sendWindowAckSize(size);
            }
            break;
        }
        case RtmpType::kUserControl:
            handleUserControl(message);
            break;
        case RtmpType::kCommandAmf0:
        case RtmpType::kCommandAmf3:
            handleCommand(message, commands);
            break;
        default:
            // Acknowledgements, audio, video and data messages mean nothing to this link.
            break;
    }
    // Concerns only the two cases that read from `in`; user control and commands parse the payload
    // themselves and report their own errors.
    if (!in.ok()) {
        fail("short protocol control message of type " + std::to_string(message.type));
    }
}

void RtmpSession::handleUserControl(const RtmpMessage& message) {
    ByteReader in(message.payload);
    const std::uint16_t event = in.u16();
    // Other events need only their two-byte number to be present; the rest of the message is
    // ignored.
    if (event == kPingRequest) {
        const std::uint32_t timestamp = in.u32();
        if (in.ok()) {
            sendUserControl(kPingResponse, timestamp);
        }
    }
    if (!in.ok()) {
        fail("short user control message");
    }
}

void RtmpSession::handleCommand(const RtmpMessage& message, std::vector<RtmpCommand>& commands) {
    std::span<const std::uint8_t> payload = message.payload;
    // An AMF3 command starts with a format byte of 0, then AMF0 values that may switch to AMF3.
    if (message.type == RtmpType::kCommandAmf3 && !payload.empty() && payload.front() == 0) {
        payload = payload.subspan(1);
    }
    // The whole payload must decode before a command is built, so a broken last argument discards
    // the entire command.
    AmfDecodeResult decoded = Amf0Reader::decodeAll(payload);
    if (!decoded.ok()) {
        fail("malformed command: " + decoded.error);
        return;
    }
    std::vector<AmfValue>& values = decoded.values;
    if (values.empty() || !values[0].isString()) {
        fail("command without a name");
        return;
    }
    RtmpCommand command;
    command.name = *values[0].as<std::string>();
    command.streamId = message.streamId;
    if (values.size() > 1) {
        // A transaction id that is not a number becomes 0 instead of failing the link.
        command.transactionId = values[1].numberOr(0);
    }
    if (values.size() > 2) {
        command.commandObject = std::move(values[2]);
    }
    // Values 0 to 2 are the name, transaction id and command object, so the arguments start at 3.
    // Five values therefore give two arguments.
    for (std::size_t i = 3; i < values.size(); ++i) {
        command.arguments.push_back(std::move(values[i]));
    }
    commands.push_back(std::move(command));
}

// Sends at most one acknowledgement per receive(), carrying the running total, not the bytes since
// the last one. With a peer window of 1000 and 2500 bytes received at once, it reports 2500 and
// next speaks at 3500. A window of 0, the state before the peer names one, turns this off. The
// counters are 64 bits wide, so the difference stays right when the 32-bit value sent wraps
// around.
void RtmpSession::acknowledge() {
    if (peerWindow_ > 0 && received_ - acknowledged_ >= peerWindow_) {
        acknowledged_ = received_;
        sendControl(RtmpType::kAcknowledgement, u32Payload(static_cast<std::uint32_t>(received_)));
    }
}

void RtmpSession::send(const RtmpCommand& command) {
    write(commandMessage(command));
}

RtmpMessage RtmpSession::commandMessage(const RtmpCommand& command) {
    // The same order handleCommand() reads: name, transaction id, command object, then the
    // arguments.
    std::vector<AmfValue> values{command.name, command.transactionId, command.commandObject};
    values.insert(values.end(), command.arguments.begin(), command.arguments.end());
    return RtmpMessage{kCommandChunkStream, RtmpType::kCommandAmf0, command.streamId, 0,
                       Amf0Writer::encode(values)};
}

std::vector<std::uint8_t> RtmpSession::sharedBytes(const RtmpMessage& message) {
    // Depends on no session state, which lets one buffer serve many connections. It is cut at
    // kChunkSize, the size each session's writer uses once its handshake ends.
    return RtmpChunkWriter::writeFull(message, kChunkSize);
}

bool RtmpSession::sentShared(const RtmpMessage& message) {
    if (!handshake_.done() || failed()) {
        return false;
    }
    // Only informs the writer; nothing is added to output_, because the owner sends the bytes
    // itself.
    writer_.wroteFull(message);
    return true;
}

void RtmpSession::sendWindowAckSize(std::uint32_t size) {
    // Remembered so that a peer bandwidth request for this same size is not answered again.
    sentWindow_ = size;
    sendControl(RtmpType::kWindowAckSize, u32Payload(size));
}

void RtmpSession::sendPeerBandwidth(std::uint32_t size, std::uint8_t limitType) {
    std::vector<std::uint8_t> payload = u32Payload(size);
    payload.push_back(limitType);
    sendControl(RtmpType::kSetPeerBandwidth, std::move(payload));
}

void RtmpSession::sendStreamBegin(std::uint32_t streamId) {
    sendUserControl(kStreamBegin, streamId);
}

void RtmpSession::sendPing(std::uint32_t timestamp) {
    sendUserControl(kPingRequest, timestamp);
}

void RtmpSession::sendUserControl(std::uint16_t event, std::uint32_t value) {
    std::vector<std::uint8_t> payload;
    ByteWriter writer(payload);
    writer.u16(event);
    writer.u32(value);
    sendControl(RtmpType::kUserControl, std::move(payload));
}

void RtmpSession::sendControl(std::uint8_t type, std::vector<std::uint8_t> payload) {
    write(RtmpMessage{kControlChunkStream, type, 0, 0, std::move(payload)});
}

void RtmpSession::write(const RtmpMessage& message) {
    if (handshake_.done()) {
        writer_.write(message, output_);
    } else {
        // Kept as a message, not as bytes, since the chunk size changes when the handshake ends.
        waiting_.push_back(message);
    }
}

std::vector<std::uint8_t> RtmpSession::takeOutput() {
    std::vector<std::uint8_t> out;
    // The swap leaves output_ empty, so bytes are handed out once and a second call returns
    // nothing new.
    out.swap(output_);
    return out;
}

void RtmpSession::fail(std::string message) {
    // Keeps the first cause, as later errors tend to follow from it. failed() tests this text, so
    // a message passed here must not be empty.
    if (error_.empty()) {
        error_ = std::move(message);
    }
}

}  // namespace rt
