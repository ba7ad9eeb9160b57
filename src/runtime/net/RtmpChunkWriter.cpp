/*
 * Turns a message into RTMP chunks whose first header leaves out what the peer already knows from
 * the previous message on the same chunk stream. write() picks the format from the entry in last_,
 * emits headers and payload, then replaces that entry. The entries must match what the peer has
 * been sent, so whoever sends bytes made by writeFull() must call wroteFull() on that link's
 * writer before its next write().
 */
#include "runtime/net/RtmpChunkWriter.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/net/ByteWriter.h"

namespace rt {

namespace {

constexpr std::uint32_t kExtendedMark = 0xffffff;

}  // namespace

void RtmpChunkWriter::setChunkSize(std::uint32_t size) {
    // Zero would keep the loop in write() from ever advancing, and the protocol's size field has
    // 31 usable bits.
    if (size == 0 || size > 0x7fffffff) {
        throw std::invalid_argument("RTMP chunk size out of range");
    }
    chunkSize_ = size;
}

// Timestamps 1000, 1040 and 1080 with equal length, type and stream id give formats 0, 2 and 3:
// the first delta of 40 has to be sent, the second repeats it. A timestamp that goes back needs
// format 0, because the unsigned delta would wrap.
int RtmpChunkWriter::chooseFormat(const RtmpMessage& message, const Last* last,
                                  std::uint32_t delta) const {
    if (!last || message.streamId != last->streamId || message.timestamp < last->timestamp) {
        return 0;
    }
    if (message.payload.size() != last->length || message.type != last->type) {
        return 1;
    }
    return last->deltaKnown && delta == last->delta ? 3 : 2;
}

void RtmpChunkWriter::basicHeader(int format, std::uint32_t csid, std::vector<std::uint8_t>& out) {
    const auto high = static_cast<std::uint8_t>(format << 6);
    if (csid < 64) {
        out.push_back(static_cast<std::uint8_t>(high | csid));
    } else if (csid < 320) {
        out.push_back(high);
        out.push_back(static_cast<std::uint8_t>(csid - 64));
    } else {
        // Id 1000 is stored as 936, low byte first: 168, then 3.
        out.push_back(high | 1);
        out.push_back(static_cast<std::uint8_t>((csid - 64) & 0xff));
        out.push_back(static_cast<std::uint8_t>((csid - 64) >> 8));
    }
}

void RtmpChunkWriter::write(const RtmpMessage& message, std::vector<std::uint8_t>& out) {
    const std::uint32_t csid = message.chunkStreamId;
    if (csid < kMinChunkStreamId || csid > kMaxChunkStreamId) {
        throw std::invalid_argument("RTMP chunk stream id out of range");
    }
    if (message.payload.size() > 0xffffff) {
        throw std::invalid_argument("RTMP message longer than 16 MiB");
    }
    const auto found = last_.find(csid);
    const Last* last = found == last_.end() ? nullptr : &found->second;
    const std::uint32_t delta = last ? message.timestamp - last->timestamp : 0;
    const int format = chooseFormat(message, last, delta);
    const std::uint32_t time = format == 0 ? message.timestamp : delta;
    const bool extended = time >= kExtendedMark;
    const auto length = static_cast<std::uint32_t>(message.payload.size());

    ByteWriter writer(out);
    basicHeader(format, csid, out);
    if (format < 3) {
        writer.u24(extended ? kExtendedMark : time);
    }
    if (format <= 1) {
        writer.u24(length);
        writer.u8(message.type);
    }
    if (format == 0) {
        writer.u32le(message.streamId);
    }
    // A format 3 header repeats the extended field of the header it stands for.
    const bool writesExtended = format < 3 ? extended : last->delta >= kExtendedMark;
    if (writesExtended) {
        writer.u32(time);
    }
    // With a chunk size of 128, 300 bytes go out as 128, 128 and 44. An empty payload still gets
    // its one header, and 256 bytes end after two chunks.
    std::size_t offset = 0;
    for (;;) {
        const std::size_t size = std::min<std::size_t>(chunkSize_, length - offset);
        writer.bytes(std::span(message.payload).subspan(offset, size));
        offset += size;
        if (offset >= length) {
            break;
        }
        basicHeader(3, csid, out);
        if (writesExtended) {
            writer.u32(time);
        }
    }
    // Stored last, because `last` points at this same entry and is read until here.
    last_[csid] = Last{message.timestamp,       length,     message.type, message.streamId,
                       format == 0 ? 0 : delta, format != 0};
}

std::vector<std::uint8_t> RtmpChunkWriter::writeFull(const RtmpMessage& message,
                                                     std::uint32_t chunkSize) {
    // A writer that has seen nothing on the chunk stream writes a full header.
    RtmpChunkWriter fresh;
    fresh.setChunkSize(chunkSize);
    std::vector<std::uint8_t> out;
    fresh.write(message, out);
    return out;
}

void RtmpChunkWriter::wroteFull(const RtmpMessage& message) {
    last_[message.chunkStreamId] = Last{message.timestamp,
                                        static_cast<std::uint32_t>(message.payload.size()),
                                        message.type,
                                        message.streamId,
                                        0,
                                        false};
}

}  // namespace rt
