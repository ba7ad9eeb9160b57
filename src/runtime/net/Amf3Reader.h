#pragma once
// AMF3 decoder for the values behind AMF0's switch marker, with the string, object and trait
// reference tables of one switch. Shares the AMF0 reader's input and budget, so its failures
// stop the whole decode.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/net/AmfBudget.h"
#include "runtime/net/AmfReferenceTable.h"
#include "runtime/net/AmfValue.h"
#include "runtime/net/ByteReader.h"

namespace rt {

class Amf3Reader {
  public:
    Amf3Reader(ByteReader& in, AmfBudget& budget)
        : in_(in), budget_(budget), objects_("AMF3", "object reference") {}

    AmfValue readValue();

  private:
    struct Traits {
        std::string className;
        bool dynamic = false;
        bool externalizable = false;
        std::vector<std::string> sealedNames;
    };

    AmfValue readMarked(std::uint8_t marker);
    std::uint32_t readU29();
    /// A length or table index: the U29 without its low flag bit, which goes to `inline`.
    std::uint32_t readHeader(bool& isInline);
    std::string readString();
    AmfValue readDate();
    AmfValue readBytes();
    AmfValue readArray();
    AmfValue readObject();
    bool readTraits(std::uint32_t header, Traits& traits);
    AmfValue readExternal(const Traits& traits);

    ByteReader& in_;
    AmfBudget& budget_;
    std::vector<std::string> strings_;
    AmfReferenceTable objects_;
    std::vector<Traits> traits_;
};

}  // namespace rt
