/*
 * Keeps only a reference to the caller's vector, which must therefore outlive the writer; what the
 * vector already holds stays in front of the new bytes.
 */
#pragma once
// Big-endian appends to a byte buffer, the writing side of ByteReader.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace rt {

class ByteWriter {
  public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void u8(std::uint8_t value) { out_.push_back(value); }
    void u16(std::uint16_t value) { bigEndian(value, 2); }
    // Only the low three bytes are written: 0x01020304 becomes 02 03 04.
    void u24(std::uint32_t value) { bigEndian(value, 3); }
    void u32(std::uint32_t value) { bigEndian(value, 4); }
    void u32le(std::uint32_t value);
    void f64(double value);
    void bytes(std::span<const std::uint8_t> data) {
        out_.insert(out_.end(), data.begin(), data.end());
    }
    // Writes neither a length nor a terminator.
    void text(std::string_view data) { out_.insert(out_.end(), data.begin(), data.end()); }

  private:
    void bigEndian(std::uint64_t value, int size);

    std::vector<std::uint8_t>& out_;
};

}  // namespace rt
