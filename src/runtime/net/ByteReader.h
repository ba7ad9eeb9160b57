#pragma once
// Bounds-checked big-endian reads over untrusted bytes. The first failure sticks: later reads
// return zeros and consume nothing, so a decoder checks ok() once where it is convenient.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace rt {

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint8_t u8();
    /// The next byte without consuming it (0 at the end).
    std::uint8_t peek() const { return remaining() > 0 ? data_[position_] : 0; }
    std::uint16_t u16();
    std::uint32_t u24();
    std::uint32_t u32();
    std::uint32_t u32le();
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    double f64();
    /// `size` bytes as a string; fails without allocating when fewer remain.
    std::string text(std::size_t size);
    void skip(std::size_t size);

    /// Records the first error; the reader then reads nothing more.
    void fail(std::string message);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return ok() ? data_.size() - position_ : 0; }
    bool atEnd() const { return remaining() == 0; }

  private:
    /// True when `size` more bytes can be read; fails the reader otherwise.
    bool need(std::size_t size);
    std::uint64_t bigEndian(std::size_t size);

    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
    std::string error_;
};

}  // namespace rt
