// Feeds arbitrary bytes to the chunk stream reader, split at places the input chooses, and to
// a server session past its handshake, so command decoding and protocol control run too.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/net/RtmpChunkReader.h"
#include "runtime/net/RtmpSession.h"

namespace {

void readInPieces(std::span<const std::uint8_t> bytes, std::size_t piece) {
    rt::RtmpChunkReader reader(rt::RtmpChunkLimits{1u << 16, 16, 1u << 18});
    std::vector<rt::RtmpMessage> messages;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        if (!reader.feed(bytes.subspan(at, std::min(piece, bytes.size() - at)), messages)) {
            return;
        }
        messages.clear();
    }
}

void runSession(std::span<const std::uint8_t> bytes) {
    rt::RtmpSession session(rt::RtmpHandshake::Role::Server, 0,
                            rt::RtmpChunkLimits{1u << 16, 16, 1u << 18});
    std::vector<std::uint8_t> handshake(1 + 2 * rt::RtmpHandshake::kBlockSize, 0);
    handshake[0] = rt::RtmpHandshake::kVersion;
    std::vector<rt::RtmpCommand> commands;
    session.receive(handshake, commands);
    session.receive(bytes, commands);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    readInPieces(bytes, 1 + data[0] % 64);
    runSession(bytes);
    return 0;
}
