/*
 * Splits numbers into bytes by shifting, most significant first except in u32le, and appends them
 * to the buffer.
 */
#include "runtime/net/ByteWriter.h"

#include <bit>

namespace rt {

void ByteWriter::bigEndian(std::uint64_t value, int size) {
    // With size 2 the shifts are 8 and 0, so 0x0102 becomes 01 02.
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) {
        out_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void ByteWriter::u32le(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void ByteWriter::f64(double value) {
    bigEndian(std::bit_cast<std::uint64_t>(value), 8);
}

}  // namespace rt
