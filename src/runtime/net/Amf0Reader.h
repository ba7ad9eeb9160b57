#pragma once
// AMF0 decoder over untrusted bytes, switching to AMF3 behind the 0x11 marker. Malformed input
// never throws: the reader stops, values read after that are undefined, and error() says why.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/net/AmfBudget.h"
#include "runtime/net/AmfReferenceTable.h"
#include "runtime/net/AmfValue.h"
#include "runtime/net/ByteReader.h"

namespace rt {

/// The values of a buffer, or the reason decoding stopped (then `values` holds those before it).
struct AmfDecodeResult {
    std::vector<AmfValue> values;
    std::string error;
    bool ok() const { return error.empty(); }
};

class Amf0Reader {
  public:
    explicit Amf0Reader(std::span<const std::uint8_t> data, AmfLimits limits = {});

    /// Decodes every value up to the end of `data`.
    static AmfDecodeResult decodeAll(std::span<const std::uint8_t> data, AmfLimits limits = {});

    AmfValue readValue();
    /// A string with a 16-bit length and no type marker (property names, envelope fields).
    std::string readUtf8();

    /// The underlying reader, for framing fields around the values.
    ByteReader& bytes() { return in_; }
    bool ok() const { return in_.ok(); }
    const std::string& error() const { return in_.error(); }
    bool atEnd() const { return in_.atEnd(); }

  private:
    AmfValue readMarked(std::uint8_t marker);
    std::string readLongText();
    AmfProperties readProperties();
    AmfValue readStrictArray();
    AmfValue readAmf3();

    ByteReader in_;
    AmfBudget budget_;
    AmfReferenceTable complexes_;
};

}  // namespace rt
