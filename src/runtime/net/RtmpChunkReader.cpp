/*
 * Runs as a two-state machine over the input: while payload is owed to the current chunk, bytes go
 * to its stream; otherwise they collect as a header. A complete header updates the remembered
 * state of its chunk stream and sets how much payload follows. Since that state persists between
 * calls, messages on different streams may interleave and input may break off at any byte.
 * Finished messages go to the caller, except the control messages handled here.
 */
#include "runtime/net/RtmpChunkReader.h"

#include <algorithm>

#include "runtime/net/ByteReader.h"

namespace rt {

namespace {

constexpr std::uint32_t kExtendedMark = 0xffffff;
// Indexed by the format, the top two bits of the first byte. The shorter formats omit fields,
// which then keep their values from the stream's previous header.
constexpr std::size_t kMessageHeaderSize[4] = {11, 7, 3, 0};

std::size_t basicHeaderSize(std::uint8_t first) {
    switch (first & 0x3f) {
        case 0:
            return 2;
        case 1:
            return 3;
        default:
            return 1;
    }
}

// Needs the whole basic header. Low bits of 2 or more are the id itself; 0 adds one byte and 1
// adds two, low byte first. For example, 01 02 03 gives 64 + 2 + 3 * 256 = 834.
std::uint32_t chunkStreamId(std::span<const std::uint8_t> header) {
    switch (header[0] & 0x3f) {
        case 0:
            return 64u + header[1];
        case 1:
            return 64u + header[1] + (std::uint32_t{header[2]} << 8);
        default:
            return header[0] & 0x3fu;
    }
}

}  // namespace

// Messages completed before a failure stay in the output; the bytes after it are not read.
bool RtmpChunkReader::feed(std::span<const std::uint8_t> data, std::vector<RtmpMessage>& out) {
    while (!data.empty() && !failed()) {
        if (chunkLeft_ > 0) {
            takePayload(data, out);
            continue;
        }
        // Headers are taken byte by byte because their size only emerges from their own first
        // bytes, and taking more could swallow payload.
        header_.push_back(data.front());
        data = data.subspan(1);
        const std::size_t size = headerSize();
        if (size != 0 && header_.size() == size) {
            applyHeader(out);
        }
    }
    return !failed();
}

std::size_t RtmpChunkReader::headerSize() const {
    const std::size_t basic = basicHeaderSize(header_[0]);
    if (header_.size() < basic) {
        return 0;
    }
    const int format = header_[0] >> 6;
    const std::size_t size = basic + kMessageHeaderSize[format];
    // Format 3 has no time field to show the extended mark, so the stream's last header decides
    // whether four more bytes follow.
    if (format == 3) {
        const auto it = streams_.find(chunkStreamId(header_));
        const bool extended = it != streams_.end() && it->second.extended;
        return size + (extended ? 4 : 0);
    }
    // The three time bytes must be in before the size is known. A format 0 header with a one-byte
    // basic header needs 12 bytes, or 16 when they read 0xffffff.
    if (header_.size() < basic + 3) {
        return 0;
    }
    const std::uint32_t field = (std::uint32_t{header_[basic]} << 16) |
                                (std::uint32_t{header_[basic + 1]} << 8) | header_[basic + 2];
    return size + (field == kExtendedMark ? 4 : 0);
}

void RtmpChunkReader::applyHeader(std::vector<RtmpMessage>& out) {
    const int format = header_[0] >> 6;
    const std::uint32_t csid = chunkStreamId(header_);
    ByteReader in(header_);
    in.skip(basicHeaderSize(header_[0]));
    header_.clear();

    auto it = streams_.find(csid);
    if (it == streams_.end()) {
        // The other formats lean on earlier values, which a new stream lacks.
        if (format != 0) {
            fail("chunk stream " + std::to_string(csid) + " starts without a full header");
            return;
        }
        // Entries are never erased, so this limits the distinct ids seen over the reader's life,
        // not those busy at once.
        if (streams_.size() >= limits_.maxChunkStreams) {
            fail("more than " + std::to_string(limits_.maxChunkStreams) + " chunk streams");
            return;
        }
        it = streams_.emplace(csid, Stream{}).first;
    }
    Stream& stream = it->second;
    if (format == 3 && stream.inProgress) {
        // A continuation chunk; its repeated extended timestamp (if any) changes nothing.
    } else if (stream.inProgress) {
        fail("new message on chunk stream " + std::to_string(csid) + " before the last ended");
        return;
    } else {
        if (format < 3) {
            std::uint32_t time = in.u24();
            if (format == 0) {
                stream.delta = 0;
            }
            if (format <= 1) {
                stream.length = in.u24();
                stream.type = in.u8();
            }
            if (format == 0) {
                stream.streamId = in.u32le();
            }
            stream.extended = time == kExtendedMark;
            if (stream.extended) {
                time = in.u32();
            }
            // Format 0 carries an absolute time, formats 1 and 2 a step from the last message.
            if (format == 0) {
                stream.timestamp = time;
            } else {
                stream.delta = time;
            }
        }
        // A format 3 header that starts a message repeats the stored step. Time 1000 in format 0,
        // then a step of 40 in format 1, gives 1040, and a following format 3 message gets 1080.
        if (format != 0) {
            stream.timestamp += stream.delta;
        }
        if (!startMessage(stream, csid)) {
            return;
        }
        // An empty message has no payload bytes to trigger its completion, so it is finished here.
        if (stream.length == 0) {
            finishMessage(csid, stream, out);
            return;
        }
    }
    currentStream_ = csid;
    // A message of 300 bytes at chunk size 128 arrives as 128, 128 and 44. An unfinished message
    // still lacks at least one byte, so this is never 0.
    chunkLeft_ =
        std::min(chunkSize_, static_cast<std::uint32_t>(stream.length - stream.payload.size()));
}

bool RtmpChunkReader::startMessage(Stream& stream, std::uint32_t csid) {
    // Checked for every new message, including one whose length is inherited from an earlier
    // header.
    if (stream.length > limits_.maxMessageSize) {
        fail("message of " + std::to_string(stream.length) + " bytes on chunk stream " +
             std::to_string(csid) + " exceeds the limit");
        return false;
    }
    stream.inProgress = true;
    stream.payload.clear();
    return true;
}

void RtmpChunkReader::takePayload(std::span<const std::uint8_t>& data,
                                  std::vector<RtmpMessage>& out) {
    Stream& stream = streams_[currentStream_];
    const std::size_t size = std::min<std::size_t>(chunkLeft_, data.size());
    // Subtracting from the limit avoids overflow in a sum, but relies on the buffered count never
    // exceeding the limit, so limits must not be lowered beneath it.
    if (size > limits_.maxBuffered - buffered_) {
        fail("unfinished messages exceed " + std::to_string(limits_.maxBuffered) + " bytes");
        return;
    }
    stream.payload.insert(stream.payload.end(), data.begin(), data.begin() + size);
    buffered_ += size;
    chunkLeft_ -= static_cast<std::uint32_t>(size);
    data = data.subspan(size);
    if (stream.payload.size() == stream.length) {
        finishMessage(currentStream_, stream, out);
    }
}

void RtmpChunkReader::finishMessage(std::uint32_t csid, Stream& stream,
                                    std::vector<RtmpMessage>& out) {
    RtmpMessage message{csid, stream.type, stream.streamId, stream.timestamp,
                        std::move(stream.payload)};
    // The buffered count covers unfinished messages only, so a completed one leaves it here,
    // whether it is handed out or handled internally.
    buffered_ -= message.payload.size();
    stream.payload = {};
    // Cleared before the control message is applied, so an Abort naming its own chunk stream finds
    // nothing to drop.
    stream.inProgress = false;
    if (message.type == RtmpType::kSetChunkSize || message.type == RtmpType::kAbort) {
        controlMessage(message);
    } else {
        out.push_back(std::move(message));
    }
}

void RtmpChunkReader::controlMessage(const RtmpMessage& message) {
    ByteReader in(message.payload);
    const std::uint32_t value = in.u32();
    if (!in.ok()) {
        fail("short protocol control message");
        return;
    }
    if (message.type == RtmpType::kSetChunkSize) {
        // The top bit is masked off: 0x80000080 sets 128, while 0x80000000 becomes 0 and fails,
        // since chunks of no bytes would never advance a message.
        const std::uint32_t size = value & kMaxChunkSize;
        if (size == 0) {
            fail("chunk size 0");
            return;
        }
        chunkSize_ = size;
        return;
    }
    // Here the value is a chunk stream id. An unknown or idle stream is ignored; otherwise only
    // the partial payload goes, and the header fields remain for later short headers.
    const auto it = streams_.find(value);
    if (it != streams_.end() && it->second.inProgress) {
        buffered_ -= it->second.payload.size();
        it->second.payload = {};
        it->second.inProgress = false;
    }
}

void RtmpChunkReader::fail(std::string message) {
    // The first error is kept. Its text is also the failed flag, so a message passed here must not
    // be empty.
    if (error_.empty()) {
        error_ = std::move(message);
    }
}

}  // namespace rt
