/*
 * Reads go through need(), which refuses once an error is recorded or too few bytes remain, and
 * position_ advances only after it agrees.
 */
#include "runtime/net/ByteReader.h"

#include <bit>
#include <cstring>

namespace rt {

bool ByteReader::need(std::size_t size) {
    if (!ok()) {
        return false;
    }
    // position_ never passes the end, so this subtraction cannot wrap, while position_ + size
    // could for a huge size.
    if (size > data_.size() - position_) {
        fail("truncated input at byte " + std::to_string(position_));
        return false;
    }
    return true;
}

std::uint64_t ByteReader::bigEndian(std::size_t size) {
    if (!need(size)) {
        return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Bytes 01 02 give 0x01, then 0x0102.
        value = (value << 8) | data_[position_ + i];
    }
    position_ += size;
    return value;
}

std::uint8_t ByteReader::u8() {
    return static_cast<std::uint8_t>(bigEndian(1));
}

std::uint16_t ByteReader::u16() {
    return static_cast<std::uint16_t>(bigEndian(2));
}

std::uint32_t ByteReader::u24() {
    return static_cast<std::uint32_t>(bigEndian(3));
}

std::uint32_t ByteReader::u32() {
    return static_cast<std::uint32_t>(bigEndian(4));
}

std::uint32_t ByteReader::u32le() {
    const std::uint32_t big = u32();
    // Reverses the four bytes: input 78 56 34 12 is read as 0x78563412 and becomes 0x12345678.
    return (big >> 24) | ((big >> 8) & 0xff00u) | ((big << 8) & 0xff0000u) | (big << 24);
}

double ByteReader::f64() {
    return std::bit_cast<double>(bigEndian(8));
}

std::string ByteReader::text(std::size_t size) {
    if (!need(size)) {
        return {};
    }
    std::string result(reinterpret_cast<const char*>(data_.data() + position_), size);
    position_ += size;
    return result;
}

void ByteReader::skip(std::size_t size) {
    if (need(size)) {
        position_ += size;
    }
}

void ByteReader::fail(std::string message) {
    if (ok()) {
        // ok() means an empty error_, so an empty message must be replaced or the failure would
        // not register.
        error_ = message.empty() ? "malformed input" : std::move(message);
    }
}

}  // namespace rt
