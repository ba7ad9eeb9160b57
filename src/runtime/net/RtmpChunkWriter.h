#pragma once
// Splits RTMP messages into chunks, choosing per chunk stream the smallest header format that
// the previous message on it allows, with extended timestamps past 0xffffff.

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/net/RtmpMessage.h"

namespace rt {

class RtmpChunkWriter {
  public:
    /// Chunk stream ids the basic header can carry.
    static constexpr std::uint32_t kMinChunkStreamId = 2;
    static constexpr std::uint32_t kMaxChunkStreamId = 65599;

    /// The size the peer reads with; announce it first (a Set Chunk Size message).
    void setChunkSize(std::uint32_t size);
    std::uint32_t chunkSize() const { return chunkSize_; }

    /// Appends the chunks of `message`; throws std::invalid_argument for an id out of range.
    void write(const RtmpMessage& message, std::vector<std::uint8_t>& out);

    /// The chunks of `message` under a full header, which every peer reads alike whatever came
    /// before on its chunk stream: bytes many links may share.
    static std::vector<std::uint8_t> writeFull(const RtmpMessage& message, std::uint32_t chunkSize);
    /// Records that `message` went out as writeFull() wrote it, so that the next header on its
    /// chunk stream builds on it.
    void wroteFull(const RtmpMessage& message);

  private:
    struct Last {
        std::uint32_t timestamp = 0;
        std::uint32_t length = 0;
        std::uint8_t type = 0;
        std::uint32_t streamId = 0;
        std::uint32_t delta = 0;
        /// False after a full header, whose timestamp readers take differently as a delta.
        bool deltaKnown = false;
    };

    int chooseFormat(const RtmpMessage& message, const Last* last, std::uint32_t delta) const;
    static void basicHeader(int format, std::uint32_t csid, std::vector<std::uint8_t>& out);

    std::uint32_t chunkSize_ = 128;
    std::map<std::uint32_t, Last> last_;
};

}  // namespace rt
