/*
 * Checks that RTMP messages survive being cut into chunks and put together again. RtmpChunkWriter
 * appends chunks to a byte vector; RtmpChunkReader takes bytes in pieces and appends a message to
 * the list once its last byte is in. Both remember the last header of a chunk stream, since later
 * headers leave out what hasn't changed, so one object must see the stream in order. Hand-written
 * bytes supply interleaved, aborted and broken streams.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/net/RtmpChunkReader.h"
#include "runtime/net/RtmpChunkWriter.h"

namespace rt {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Counting bytes, which wrap after 255, make a lost or misplaced chunk show up in the comparison.
Bytes payload(std::size_t size, std::uint8_t first = 0) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(first + i);
    }
    return bytes;
}

RtmpMessage setChunkSize(std::uint32_t size) {
    return RtmpMessage{
        2,
        RtmpType::kSetChunkSize,
        0,
        0,
        {static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
         static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)}};
}

// Feeds one reader, in one go when piece is 0, else in steps of that many bytes. Small steps split
// headers and payload between calls, so the reader has to carry its state over.
std::vector<RtmpMessage> readAll(const Bytes& bytes, std::size_t piece = 0) {
    RtmpChunkReader reader;
    std::vector<RtmpMessage> messages;
    if (piece == 0) {
        EXPECT_TRUE(reader.feed(bytes, messages)) << reader.error();
        return messages;
    }
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::size_t size = std::min(piece, bytes.size() - at);
        EXPECT_TRUE(reader.feed(std::span(bytes).subspan(at, size), messages)) << reader.error();
    }
    return messages;
}

TEST(RtmpChunkStream, SplitsAMessageOverChunksOfTheAnnouncedSize) {
    RtmpChunkWriter writer;
    Bytes bytes;
    // The announcement goes out before the writer's own size changes, because the reader cuts by
    // the old size until it has read it. The reader acts on it without handing it out, so it's
    // absent from the expected messages.
    writer.write(setChunkSize(100), bytes);
    writer.setChunkSize(100);
    const std::size_t announced = bytes.size();
    const RtmpMessage message{3, RtmpType::kCommandAmf0, 1, 500, payload(350)};
    writer.write(message, bytes);

    // One full header, three one-byte continuation headers, 100+100+100+50 bytes of payload.
    EXPECT_EQ(bytes.size() - announced, 12u + 3u + 350u);
    // 0xc3 is format 3 in the top two bits and chunk stream 3 below them.
    EXPECT_EQ(bytes[announced + 12 + 100], 0xc3);
    for (std::size_t piece : {0, 1, 7, 101}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(readAll(bytes, piece), std::vector<RtmpMessage>{message});
    }
}

TEST(RtmpChunkStream, UsesAndReadsAllFourHeaderFormats) {
    // Each format drops more of what the last header already said. Type 1 carries the delta 10 and
    // gives 1010, type 2 carries only the delta 5 and gives 1015, and type 3 repeats that delta
    // for 1020. The stream id in type 0 is little-endian, unlike the other fields.
    const Bytes bytes = {
        0x03, 0x00, 0x03, 0xe8, 0x00, 0x00, 0x02, 0x14, 0x01, 0x00, 0x00, 0x00, 'a', 'b',  // type 0
        0x43, 0x00, 0x00, 0x0a, 0x00, 0x00, 0x01, 0x12, 'c',                               // type 1
        0x83, 0x00, 0x00, 0x05, 'd',                                                       // type 2
        0xc3, 'e',                                                                         // type 3
    };
    const std::vector<RtmpMessage> messages = {
        {3, RtmpType::kCommandAmf0, 1, 1000, {'a', 'b'}},
        {3, 18, 1, 1010, {'c'}},
        {3, 18, 1, 1015, {'d'}},
        {3, 18, 1, 1020, {'e'}},
    };
    EXPECT_EQ(readAll(bytes), messages);

    RtmpChunkWriter writer;
    Bytes written;
    for (const RtmpMessage& message : messages) {
        writer.write(message, written);
    }
    // The bytes match only if the writer picks the shortest header for each message.
    EXPECT_EQ(written, bytes);
}

TEST(RtmpChunkStream, ReassemblesInterleavedChunkStreams) {
    Bytes bytes = {0x04, 0, 0, 0, 0x00, 0x00, 0xc8, 0x14, 0, 0, 0, 0};  // stream 4: 200 bytes
    const Bytes first = payload(200, 1);
    bytes.insert(bytes.end(), first.begin(), first.begin() + 128);
    bytes.insert(bytes.end(), {0x05, 0, 0, 7, 0x00, 0x00, 0x02, 0x12, 0, 0, 0, 0, 'x', 'y'});
    bytes.push_back(0xc4);
    bytes.insert(bytes.end(), first.begin() + 128, first.end());

    // Messages come out in the order they finish: stream 4 starts first but still lacks 72 of its
    // 200 bytes when stream 5 completes.
    const std::vector<RtmpMessage> expected = {{5, 18, 0, 7, {'x', 'y'}},
                                               {4, RtmpType::kCommandAmf0, 0, 0, first}};
    EXPECT_EQ(readAll(bytes), expected);
    EXPECT_EQ(readAll(bytes, 3), expected);
}

TEST(RtmpChunkStream, CarriesExtendedTimestamps) {
    RtmpChunkWriter writer;
    Bytes bytes;
    // Timestamps and deltas from 0xffffff up don't fit the 24-bit field and need four more bytes.
    // The second delta, 0x02000001 - 0x01000000 = 0x01000001, is too large as well, so the
    // extended form is tested for both kinds.
    const std::vector<RtmpMessage> messages = {
        {6, RtmpType::kCommandAmf0, 0, 0x01000000, payload(300)},  // absolute, over 3 chunks
        {6, RtmpType::kCommandAmf0, 0, 0x02000001, payload(300)},  // delta 0x01000001
        {6, RtmpType::kCommandAmf0, 0, 0x03000002, payload(10)},   // same delta: type 3
    };
    for (const RtmpMessage& message : messages) {
        writer.write(message, bytes);
    }
    // The first header marks its timestamp as extended, then carries it in full.
    const Bytes head = {0x06, 0xff, 0xff, 0xff, 0x00, 0x01, 0x2c, 0x14, 0, 0, 0, 0, 0x01, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);
    // Its continuation chunks repeat the extended field.
    const Bytes continuation = {0xc6, 0x01, 0x00, 0x00, 0x00};
    EXPECT_TRUE(
        std::equal(continuation.begin(), continuation.end(), bytes.begin() + head.size() + 128));
    for (std::size_t piece : {0, 2}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(readAll(bytes, piece), messages);
    }
}

TEST(RtmpChunkStream, EncodesEveryBasicHeaderWidth) {
    // Ids up to 63 fit in the first byte, 64 to 319 add one byte holding the id minus 64, and ids
    // up to 64 + 65535 = 65599 add two. The values 0 and 1 in the first byte mark the longer
    // forms, which is why id 1 throws below.
    for (std::uint32_t csid : {2u, 63u, 64u, 319u, 320u, 65599u}) {
        SCOPED_TRACE(csid);
        RtmpChunkWriter writer;
        Bytes bytes;
        const RtmpMessage message{csid, 18, 0, 1, payload(5)};
        writer.write(message, bytes);
        EXPECT_EQ(bytes.size(), (csid < 64 ? 1u : csid < 320 ? 2u : 3u) + 11u + 5u);
        EXPECT_EQ(readAll(bytes), std::vector<RtmpMessage>{message});
    }
    RtmpChunkWriter writer;
    Bytes bytes;
    EXPECT_THROW(writer.write(RtmpMessage{1, 18, 0, 0, {}}, bytes), std::invalid_argument);
}

TEST(RtmpChunkStream, AbortDropsThePartOfAMessage) {
    // Stream 4 has 128 of its 200 bytes when the abort naming it arrives. Without the abort, the
    // next full header would cut into an unfinished message, which the reader treats as an error.
    Bytes bytes = {0x04, 0, 0, 0, 0x00, 0x00, 0xc8, 0x14, 0, 0, 0, 0};
    bytes.insert(bytes.end(), 128, 'a');
    bytes.insert(bytes.end(), {0x02, 0, 0, 0, 0, 0, 4, RtmpType::kAbort, 0, 0, 0, 0, 0, 0, 0, 4});
    bytes.insert(bytes.end(), {0x04, 0, 0, 0, 0x00, 0x00, 0x01, 0x14, 0, 0, 0, 0, 'z'});
    EXPECT_EQ(readAll(bytes), (std::vector<RtmpMessage>{{4, RtmpType::kCommandAmf0, 0, 0, {'z'}}}));
}

Bytes fullHeader(std::uint32_t length) {
    return {0x03,
            0,
            0,
            0,
            static_cast<std::uint8_t>(length >> 16),
            static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length),
            0x14,
            0,
            0,
            0,
            0};
}

TEST(RtmpChunkStream, FailsOnStreamsThatBreakTheRules) {
    Bytes chunkTooLong = fullHeader(200);
    // After 128 bytes the reader expects a header, and 'A' is 0x41: a delta header for stream 64 +
    // 0x41 + 0x41 * 256 = 16769, which never had a full one.
    chunkTooLong.insert(chunkTooLong.end(), 200, 'A');  // no continuation header after 128

    Bytes newMessageMidway = fullHeader(200);
    newMessageMidway.insert(newMessageMidway.end(), 128, 0);
    const Bytes second = fullHeader(1);
    newMessageMidway.insert(newMessageMidway.end(), second.begin(), second.end());

    Bytes manyStreams;
    for (std::uint8_t csid = 2; csid < 63; ++csid) {
        manyStreams.insert(manyStreams.end(), {csid, 0, 0, 0, 0, 0, 1, 18, 0, 0, 0, 0, 'x'});
        manyStreams.insert(manyStreams.end(), {0x40, csid, 0, 0, 0, 0, 0, 1, 18, 0, 0, 0, 0, 'x'});
    }

    Bytes zeroChunkSize = {0x02, 0, 0, 0, 0, 0, 4, RtmpType::kSetChunkSize, 0, 0, 0, 0, 0, 0, 0, 0};

    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"continuation on an unknown stream", {0xc3, 'x'}},
        {"delta header on an unknown stream", {0x83, 0, 0, 1, 'x'}},
        {"message over the size limit", fullHeader(0xffffff)},
        {"chunk longer than announced", chunkTooLong},
        {"new message before the last ended", newMessageMidway},
        {"too many chunk streams", manyStreams},
        {"chunk size zero", zeroChunkSize},
        {"short set chunk size", {0x02, 0, 0, 0, 0, 0, 1, RtmpType::kSetChunkSize, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failure is permanent for a reader, so each case needs a new one.
        RtmpChunkReader reader;
        std::vector<RtmpMessage> messages;
        EXPECT_FALSE(reader.feed(c.bytes, messages));
        EXPECT_TRUE(reader.failed());
        EXPECT_FALSE(reader.error().empty());
        // Once failed, more input changes nothing.
        EXPECT_FALSE(reader.feed(fullHeader(0), messages));
    }
}

TEST(RtmpChunkStream, BoundsWhatUnfinishedMessagesHold) {
    // Each stream leaves 128 bytes of a 1000-byte message open, 384 in all, which is over the last
    // limit of 300. Looking for "unfinished" in the error makes sure that this limit is the one
    // that trips.
    RtmpChunkReader reader(RtmpChunkLimits{1000, 64, 300});
    std::vector<RtmpMessage> messages;
    Bytes bytes;
    for (std::uint8_t csid = 3; csid < 6; ++csid) {
        bytes.insert(bytes.end(), {csid, 0, 0, 0, 0, 0x03, 0xe8, 0x14, 0, 0, 0, 0});
        bytes.insert(bytes.end(), 128, 'x');
    }
    EXPECT_FALSE(reader.feed(bytes, messages));
    EXPECT_NE(reader.error().find("unfinished"), std::string::npos) << reader.error();
}

}  // namespace
}  // namespace rt
