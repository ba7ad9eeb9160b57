#pragma once
// The message layer both ends of an RTMP link share, over bytes in and out so it runs without a
// socket: handshake, chunking, protocol control (chunk size, acknowledgements, bandwidth, ping)
// and AMF command messages. It hands commands back instead of calling out, so whoever owns it
// may close or drop the link while handling any of them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/net/RtmpChunkReader.h"
#include "runtime/net/RtmpChunkWriter.h"
#include "runtime/net/RtmpCommand.h"
#include "runtime/net/RtmpHandshake.h"

namespace rt {

class RtmpSession {
  public:
    /// Our outgoing chunk size, announced when the handshake ends.
    static constexpr std::uint32_t kChunkSize = 4096;

    RtmpSession(RtmpHandshake::Role role, std::uint32_t time, RtmpChunkLimits limits = {});

    /// Consumes bytes from the peer, appending the commands they complete; false once the
    /// peer broke the protocol (error() says how), after which the link should be dropped.
    bool receive(std::span<const std::uint8_t> data, std::vector<RtmpCommand>& commands);
    bool ready() const { return handshake_.done(); }
    void widenLimits(RtmpChunkLimits limits) { reader_.widenLimits(limits); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    /// An AMF0 command message; before the handshake ends it is queued behind it.
    void send(const RtmpCommand& command);
    /// The message send() makes of `command`.
    static RtmpMessage commandMessage(const RtmpCommand& command);
    /// The bytes of `message` that any session past its handshake may send (see sentShared).
    static std::vector<std::uint8_t> sharedBytes(const RtmpMessage& message);
    /// Takes `message` as sent in its sharedBytes(), which the owner writes right behind what
    /// takeOutput() gave it; false before the handshake ended, when it must go through send().
    bool sentShared(const RtmpMessage& message);
    void sendWindowAckSize(std::uint32_t size);
    void sendPeerBandwidth(std::uint32_t size, std::uint8_t limitType);
    void sendStreamBegin(std::uint32_t streamId);
    void sendPing(std::uint32_t timestamp);

    /// The bytes waiting to go out; the owner writes them to the peer.
    std::vector<std::uint8_t> takeOutput();

  private:
    void handleMessage(const RtmpMessage& message, std::vector<RtmpCommand>& commands);
    void handleUserControl(const RtmpMessage& message);
    void handleCommand(const RtmpMessage& message, std::vector<RtmpCommand>& commands);
    void acknowledge();
    void sendControl(std::uint8_t type, std::vector<std::uint8_t> payload);
    void sendUserControl(std::uint16_t event, std::uint32_t value);
    void write(const RtmpMessage& message);
    void fail(std::string message);

    RtmpHandshake handshake_;
    RtmpChunkReader reader_;
    RtmpChunkWriter writer_;
    std::vector<std::uint8_t> output_;
    /// Messages sent before the handshake ended, written once it has.
    std::vector<RtmpMessage> waiting_;
    std::uint64_t received_ = 0;
    std::uint64_t acknowledged_ = 0;
    std::uint32_t peerWindow_ = 0;
    std::uint32_t sentWindow_ = 0;
    std::string error_;
};

}  // namespace rt
