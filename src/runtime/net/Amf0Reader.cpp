/*
 * Decodes AMF0 by recursion: readValue() goes through the budget, which hands the marker byte to
 * readMarked(), and containers call readValue() again for their contents. Input position, failure
 * state and budget are shared by the whole descent, so loops test ok() and give up their partial
 * result once a read has failed. Objects and arrays also pass through the complexes_ table, opened
 * before their contents and closed after, which later reference markers look up by number.
 */
#include "runtime/net/Amf0Reader.h"

#include "runtime/net/Amf3Reader.h"

namespace rt {

namespace {

// Marker values absent from this list, such as 0x04 and 0x0e, reach the default branch of
// readMarked() and fail the read.
enum Amf0Marker : std::uint8_t {
    kNumber = 0x00,
    kBoolean = 0x01,
    kString = 0x02,
    kObject = 0x03,
    kNull = 0x05,
    kUndefined = 0x06,
    kReference = 0x07,
    kEcmaArray = 0x08,
    kObjectEnd = 0x09,
    kStrictArray = 0x0a,
    kDate = 0x0b,
    kLongString = 0x0c,
    kUnsupported = 0x0d,
    kXmlDocument = 0x0f,
    kTypedObject = 0x10,
    kAvmPlus = 0x11,
};

}  // namespace

Amf0Reader::Amf0Reader(std::span<const std::uint8_t> data, AmfLimits limits)
    : in_(data), budget_(limits), complexes_("AMF0", "reference") {}

AmfDecodeResult Amf0Reader::decodeAll(std::span<const std::uint8_t> data, AmfLimits limits) {
    Amf0Reader reader(data, limits);
    AmfDecodeResult result;
    while (reader.ok() && !reader.atEnd()) {
        AmfValue value = reader.readValue();
        // A value cut short by a failure is left out, so the result holds complete values only.
        if (reader.ok()) {
            result.values.push_back(std::move(value));
        }
    }
    result.error = reader.error();
    return result;
}

AmfValue Amf0Reader::readValue() {
    return budget_.readValue(in_, [this](std::uint8_t marker) { return readMarked(marker); });
}

AmfValue Amf0Reader::readMarked(std::uint8_t marker) {
    switch (marker) {
        case kNumber:
            return in_.f64();
        case kBoolean:
            return in_.u8() != 0;
        case kString:
            return readUtf8();
        // Both carry a 32-bit length and then text, so an XML document comes out as a plain
        // string.
        case kLongString:
        case kXmlDocument:
            return readLongText();
        case kNull:
            return AmfNull{};
        case kUndefined:
        case kUnsupported:
            return AmfUndefined{};
        case kDate: {
            const double millis = in_.f64();
            in_.s16();  // time zone, always 0 by the format's rule
            return AmfDate{millis};
        }
        case kObject:
        case kTypedObject:
        case kEcmaArray: {
            // The slot is taken before the members are read, because references count objects in
            // order of their start: an outer object is 0 and the first one nested in it is 1.
            const std::size_t slot = complexes_.open(budget_);
            AmfValue value;
            if (marker == kEcmaArray) {
                in_.u32();  // the count is only a hint; the end marker closes the array
                value = AmfEcmaArray{readProperties()};
            } else {
                std::string className = marker == kTypedObject ? readUtf8() : std::string();
                value = AmfObject{std::move(className), readProperties()};
            }
            complexes_.close(slot, value, budget_, in_);
            return value;
        }
        case kStrictArray:
            return readStrictArray();
        case kReference:
            return complexes_.reference(in_.u16(), budget_, in_);
        case kAvmPlus:
            return readAmf3();
        // readProperties() consumes the end marker that closes an object, so one that arrives here
        // stands where a value should be.
        case kObjectEnd:
            in_.fail("AMF0 object end outside an object");
            return {};
        default:
            in_.fail("unknown AMF0 marker " + std::to_string(marker));
            return {};
    }
}

std::string Amf0Reader::readUtf8() {
    const std::uint16_t size = in_.u16();
    if (!budget_.spend(size, in_)) {
        return {};
    }
    return in_.text(size);
}

std::string Amf0Reader::readLongText() {
    const std::uint32_t size = in_.u32();
    // The length is charged before the text is read, so a huge claimed size is turned down by the
    // budget first.
    if (!budget_.spend(size, in_)) {
        return {};
    }
    return in_.text(size);
}

// Reads name and value pairs up to an empty name followed by 0x09. The bytes 00 01 61 05 00 00 09
// give one property, "a" with null. Repeated names stay as separate entries in their order of
// arrival.
AmfProperties Amf0Reader::readProperties() {
    AmfProperties properties;
    for (;;) {
        std::string name = readUtf8();
        if (!in_.ok()) {
            return {};
        }
        // The end marker follows an empty name; an empty name before a value is a property.
        if (name.empty() && in_.peek() == kObjectEnd) {
            in_.skip(1);
            return properties;
        }
        AmfValue value = readValue();
        if (!in_.ok()) {
            return {};
        }
        properties.push_back(AmfProperty{std::move(name), std::move(value)});
    }
}

AmfValue Amf0Reader::readStrictArray() {
    const std::size_t slot = complexes_.open(budget_);
    const std::uint32_t count = in_.u32();
    // Every element takes at least its marker byte, so a larger count cannot be honest.
    if (count > in_.remaining()) {
        in_.fail("AMF0 array count " + std::to_string(count) + " exceeds the data");
        return {};
    }
    AmfArray items;
    for (std::uint32_t i = 0; i < count && in_.ok(); ++i) {
        items.push_back(readValue());
    }
    AmfValue value(std::move(items));
    complexes_.close(slot, value, budget_, in_);
    return value;
}

AmfValue Amf0Reader::readAmf3() {
    // A new reader for each 0x11 marker means that AMF3 string, object and traits numbering starts
    // afresh there.
    Amf3Reader amf3(in_, budget_);
    return amf3.readValue();
}

}  // namespace rt
