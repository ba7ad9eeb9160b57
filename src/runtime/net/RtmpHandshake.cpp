/*
 * Collects the peer's bytes until a whole part has arrived, then answers it and moves to the next
 * stage. The first part is the version byte and block, the second the peer's echo. A client must
 * send start() before it feeds anything; a server's whole answer comes out of feed().
 */
#include "runtime/net/RtmpHandshake.h"

#include <algorithm>
#include <random>

#include "runtime/net/ByteWriter.h"

namespace rt {

RtmpHandshake::RtmpHandshake(Role role, std::uint32_t time) : role_(role) {
    ByteWriter writer(own_);
    writer.u32(time);
    writer.u32(0);
    // The random part only has to differ between sessions; it protects nothing.
    std::mt19937 random(std::random_device{}());
    // Four bytes of time and four of zero leave 1528 random ones.
    while (own_.size() < kBlockSize) {
        own_.push_back(static_cast<std::uint8_t>(random()));
    }
}

std::vector<std::uint8_t> RtmpHandshake::start() {
    if (role_ == Role::Server) {
        return {};
    }
    std::vector<std::uint8_t> out{kVersion};
    out.insert(out.end(), own_.begin(), own_.end());
    return out;
}

std::size_t RtmpHandshake::wanted() const {
    return stage_ == Stage::VersionAndBlock ? 1 + kBlockSize : kBlockSize;
}

std::size_t RtmpHandshake::feed(std::span<const std::uint8_t> data,
                                std::vector<std::uint8_t>& out) {
    std::size_t used = 0;
    while (!done() && !failed() && used < data.size()) {
        // Never takes more than the current part needs. If a client gets 3083 bytes at once, it
        // uses 1537, then 1536, and returns 3073; the last 10 belong to the chunk stream.
        const std::size_t size = std::min(wanted() - received_.size(), data.size() - used);
        received_.insert(received_.end(), data.begin() + used, data.begin() + used + size);
        used += size;
        if (stage_ == Stage::VersionAndBlock && received_.front() != kVersion) {
            stage_ = Stage::Failed;
            break;
        }
        if (received_.size() == wanted()) {
            complete(out);
        }
    }
    return used;
}

void RtmpHandshake::complete(std::vector<std::uint8_t>& out) {
    if (stage_ == Stage::Echo) {
        stage_ = Stage::Done;
        received_ = {};
        return;
    }
    // The peer's block, echoed: C2 from a client, S0 S1 S2 from a server.
    const auto peerBlock = std::span(received_).subspan(1);
    if (role_ == Role::Server) {
        out.push_back(kVersion);
        out.insert(out.end(), own_.begin(), own_.end());
    }
    out.insert(out.end(), peerBlock.begin(), peerBlock.end());
    stage_ = Stage::Echo;
    // Cleared only after the echo is copied, since peerBlock is a view into this buffer.
    received_.clear();
}

}  // namespace rt
