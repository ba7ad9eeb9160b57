#pragma once
// One RTMP message as the chunk stream carries it, and the message type ids the runtime uses.

#include <cstdint>
#include <vector>

namespace rt {

namespace RtmpType {
inline constexpr std::uint8_t kSetChunkSize = 1;
inline constexpr std::uint8_t kAbort = 2;
inline constexpr std::uint8_t kAcknowledgement = 3;
inline constexpr std::uint8_t kUserControl = 4;
inline constexpr std::uint8_t kWindowAckSize = 5;
inline constexpr std::uint8_t kSetPeerBandwidth = 6;
inline constexpr std::uint8_t kCommandAmf3 = 17;
inline constexpr std::uint8_t kCommandAmf0 = 20;
}  // namespace RtmpType

struct RtmpMessage {
    std::uint32_t chunkStreamId = 3;
    std::uint8_t type = 0;
    std::uint32_t streamId = 0;
    std::uint32_t timestamp = 0;
    std::vector<std::uint8_t> payload;
    bool operator==(const RtmpMessage&) const = default;
};

}  // namespace rt
