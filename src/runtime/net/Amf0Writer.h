#pragma once
// AMF0 encoder. Strings longer than 65535 bytes go out as long strings, objects with a class
// name as typed objects. Trees carry no identity, so no references are written.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/net/AmfValue.h"
#include "runtime/net/ByteWriter.h"

namespace rt {

class Amf0Writer {
  public:
    explicit Amf0Writer(std::vector<std::uint8_t>& out) : out_(out) {}

    static std::vector<std::uint8_t> encode(std::span<const AmfValue> values);

    void write(const AmfValue& value);
    /// A string with a 16-bit length and no type marker; throws std::length_error past 65535.
    void writeUtf8(std::string_view text);

  private:
    void writeProperties(const AmfProperties& properties);

    ByteWriter out_;
};

}  // namespace rt
