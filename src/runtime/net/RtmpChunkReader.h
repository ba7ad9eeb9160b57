#pragma once
// Reassembles RTMP messages from a chunk stream of untrusted bytes: the four header formats,
// extended timestamps, any split of the input. It applies Set Chunk Size and Abort itself,
// since they change how the very next bytes are read. Memory stays within the limits; a stream
// that breaks the rules fails for good and error() says why.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "runtime/net/RtmpMessage.h"

namespace rt {

struct RtmpChunkLimits {
    std::uint32_t maxMessageSize = 1u << 20;
    std::size_t maxChunkStreams = 64;
    /// Payload of unfinished messages held over all chunk streams.
    std::size_t maxBuffered = std::size_t{4} << 20;
};

class RtmpChunkReader {
  public:
    static constexpr std::uint32_t kDefaultChunkSize = 128;
    static constexpr std::uint32_t kMaxChunkSize = 0x7fffffff;

    explicit RtmpChunkReader(RtmpChunkLimits limits = {}) : limits_(limits) {}

    /// Consumes `data`, appending every message it completes to `out`; false once failed.
    bool feed(std::span<const std::uint8_t> data, std::vector<RtmpMessage>& out);
    /// Wider limits from the next bytes on (a server widens them once a client is accepted).
    void widenLimits(RtmpChunkLimits limits) { limits_ = limits; }

    std::uint32_t chunkSize() const { return chunkSize_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    struct Stream {
        std::uint32_t timestamp = 0;
        std::uint32_t delta = 0;
        std::uint32_t length = 0;
        std::uint8_t type = 0;
        std::uint32_t streamId = 0;
        bool extended = false;
        bool inProgress = false;
        std::vector<std::uint8_t> payload;
    };

    /// Bytes the header being collected needs in all, or 0 while that is not yet known.
    std::size_t headerSize() const;
    void applyHeader(std::vector<RtmpMessage>& out);
    bool startMessage(Stream& stream, std::uint32_t csid);
    void takePayload(std::span<const std::uint8_t>& data, std::vector<RtmpMessage>& out);
    void finishMessage(std::uint32_t csid, Stream& stream, std::vector<RtmpMessage>& out);
    void controlMessage(const RtmpMessage& message);
    void fail(std::string message);

    RtmpChunkLimits limits_;
    std::uint32_t chunkSize_ = kDefaultChunkSize;
    std::map<std::uint32_t, Stream> streams_;
    std::vector<std::uint8_t> header_;
    std::uint32_t currentStream_ = 0;
    std::uint32_t chunkLeft_ = 0;
    std::size_t buffered_ = 0;
    std::string error_;
};

}  // namespace rt
