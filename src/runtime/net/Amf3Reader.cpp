/*
 * Decodes AMF3, where most payloads start with a variable-length integer whose low bit tells
 * inline data from a reference to something sent earlier. Strings, traits and complex values have
 * separate tables, numbered in order of arrival, so an entry added too early, too late or not at
 * all would shift the references after it. readValue() goes through the budget to readMarked(),
 * and arrays and objects recurse into it. After a failure the partial containers are dropped.
 */
#include "runtime/net/Amf3Reader.h"

namespace rt {

namespace {

enum Amf3Marker : std::uint8_t {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDocument = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0a,
    kXml = 0x0b,
    kByteArray = 0x0c,
};

// Externalizable classes whose whole body is one AMF3 value; others have private formats.
bool wrapsOneValue(const std::string& className) {
    return className == "flex.messaging.io.ArrayCollection" ||
           className == "flex.messaging.io.ObjectProxy";
}

}  // namespace

AmfValue Amf3Reader::readValue() {
    return budget_.readValue(in_, [this](std::uint8_t marker) { return readMarked(marker); });
}

AmfValue Amf3Reader::readMarked(std::uint8_t marker) {
    switch (marker) {
        case kUndefined:
            return AmfUndefined{};
        case kNull:
            return AmfNull{};
        case kFalse:
            return false;
        case kTrue:
            return true;
        case kInteger: {
            // 29 bits, two's complement.
            const std::uint32_t bits = readU29();
            // Bit 28 is the sign: 0x0fffffff stays 268435455, 0x10000000 becomes -268435456 and
            // 0x1fffffff becomes -1.
            const std::int32_t value = (bits & 0x10000000u)
                                           ? static_cast<std::int32_t>(bits) - 0x20000000
                                           : static_cast<std::int32_t>(bits);
            return value;
        }
        case kDouble:
            return in_.f64();
        case kString:
            return readString();
        // These three share one layout, and each comes out as a string holding the raw bytes, so
        // the result no longer tells them apart.
        case kXmlDocument:
        case kXml:
        case kByteArray:
            return readBytes();
        case kDate:
            return readDate();
        case kArray:
            return readArray();
        case kObject:
            return readObject();
        default:
            in_.fail("unsupported AMF3 marker " + std::to_string(marker));
            return {};
    }
}

// The first three bytes give 7 bits each while their high bit is set, and a fourth gives all 8,
// which makes 29. So 81 00 is 128, and ff ff ff ff is 0x1fffffff.
std::uint32_t Amf3Reader::readU29() {
    std::uint32_t value = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t byte = in_.u8();
        value = (value << 7) | (byte & 0x7fu);
        if ((byte & 0x80u) == 0) {
            return value;
        }
    }
    return (value << 8) | in_.u8();
}

// Splits off the low bit. A header of 0x07 means inline with the value 3, such as a length, and
// 0x02 means a reference to entry 1.
std::uint32_t Amf3Reader::readHeader(bool& isInline) {
    const std::uint32_t header = readU29();
    isInline = (header & 1u) != 0;
    return header >> 1;
}

std::string Amf3Reader::readString() {
    bool isInline = false;
    const std::uint32_t value = readHeader(isInline);
    if (!in_.ok()) {
        return {};
    }
    if (!isInline) {
        if (value >= strings_.size()) {
            in_.fail("AMF3 string reference " + std::to_string(value) + " to no string");
            return {};
        }
        // A reference of a few bytes can repeat a long string, so it costs the budget the full
        // length again.
        if (!budget_.spend(strings_[value].size(), in_)) {
            return {};
        }
        return strings_[value];
    }
    // The text is charged twice, once for the result and once for the copy kept in strings_.
    if (!budget_.spend(value, in_) || !budget_.spendCopy(value, in_)) {
        return {};
    }
    std::string text = in_.text(value);
    // The format gives the empty string no table entry, and storing one would shift later string
    // references.
    if (in_.ok() && !text.empty()) {
        strings_.push_back(text);
    }
    return text;
}

AmfValue Amf3Reader::readDate() {
    bool isInline = false;
    const std::uint32_t value = readHeader(isInline);
    if (!isInline) {
        return objects_.reference(value, budget_, in_);
    }
    // Dates share the objects_ numbering with arrays, objects and byte data, so they need a slot
    // too.
    const std::size_t slot = objects_.open(budget_);
    AmfValue date(AmfDate{in_.f64()});
    objects_.close(slot, date, budget_, in_);
    return date;
}

AmfValue Amf3Reader::readBytes() {
    bool isInline = false;
    const std::uint32_t value = readHeader(isInline);
    if (!isInline) {
        return objects_.reference(value, budget_, in_);
    }
    const std::size_t slot = objects_.open(budget_);
    if (!budget_.spend(value, in_)) {
        return {};
    }
    AmfValue bytes(in_.text(value));
    objects_.close(slot, bytes, budget_, in_);
    return bytes;
}

AmfValue Amf3Reader::readArray() {
    bool isInline = false;
    const std::uint32_t count = readHeader(isInline);
    if (!isInline) {
        return objects_.reference(count, budget_, in_);
    }
    const std::size_t slot = objects_.open(budget_);
    AmfProperties associative;
    // Named entries come first and end at an empty key, then the counted dense ones follow. After
    // the marker, 05 01 announces two dense values and no named ones.
    for (std::string key = readString(); in_.ok() && !key.empty(); key = readString()) {
        AmfValue value = readValue();
        associative.push_back(AmfProperty{std::move(key), std::move(value)});
    }
    // Every element takes at least its marker byte, so a larger count cannot be honest.
    if (in_.ok() && count > in_.remaining()) {
        in_.fail("AMF3 array count " + std::to_string(count) + " exceeds the data");
    }
    AmfArray dense;
    for (std::uint32_t i = 0; i < count && in_.ok(); ++i) {
        dense.push_back(readValue());
    }
    if (!in_.ok()) {
        return {};
    }
    AmfValue array;
    if (associative.empty()) {
        array = std::move(dense);
    } else {
        // With named entries present, the dense ones are appended under their index as name: "a"
        // and two dense values give "a", "0", "1".
        for (std::size_t i = 0; i < dense.size(); ++i) {
            associative.push_back(AmfProperty{std::to_string(i), std::move(dense[i])});
        }
        array = AmfEcmaArray{std::move(associative)};
    }
    objects_.close(slot, array, budget_, in_);
    return array;
}

// Fills `traits` from the table or from the stream. An object header of 0x05 arrives here as 2, a
// reference to traits 1. One of 0x23 arrives as 0x11: inline, neither externalizable nor dynamic,
// with two sealed names.
bool Amf3Reader::readTraits(std::uint32_t header, Traits& traits) {
    // `header` is the object's U29 without its low bit: bit 0 tells inline traits.
    if ((header & 1u) == 0) {
        const std::uint32_t index = header >> 1;
        if (index >= traits_.size()) {
            in_.fail("AMF3 traits reference " + std::to_string(index) + " to no traits");
            return false;
        }
        traits = traits_[index];
        return true;
    }
    traits.externalizable = (header & 2u) != 0;
    traits.dynamic = (header & 4u) != 0;
    const std::uint32_t sealedCount = header >> 3;
    traits.className = readString();
    // A name takes at least its one header byte, which bounds the count by the bytes left.
    if (in_.ok() && sealedCount > in_.remaining()) {
        in_.fail("AMF3 sealed member count " + std::to_string(sealedCount) + " exceeds the data");
    }
    for (std::uint32_t i = 0; i < sealedCount && in_.ok(); ++i) {
        traits.sealedNames.push_back(readString());
    }
    if (in_.ok()) {
        // Stored before the caller reads the member values, so a nested object of the same class
        // can already refer to these traits.
        traits_.push_back(traits);
    }
    return in_.ok();
}

AmfValue Amf3Reader::readObject() {
    bool isInline = false;
    const std::uint32_t header = readHeader(isInline);
    if (!isInline) {
        return objects_.reference(header, budget_, in_);
    }
    const std::size_t slot = objects_.open(budget_);
    Traits traits;
    if (!readTraits(header, traits)) {
        return {};
    }
    if (traits.externalizable) {
        // The wrapped value stands in for the wrapper, whose class name is dropped. Both take a
        // slot: the wrapper 0, an array inside it 1.
        AmfValue value = readExternal(traits);
        objects_.close(slot, value, budget_, in_);
        return value;
    }
    AmfObject object{traits.className, {}};
    for (const std::string& name : traits.sealedNames) {
        // Sealed names are sent once with the traits but copied into each object, so each copy is
        // charged.
        if (!budget_.spend(name.size(), in_)) {
            return {};
        }
        AmfValue value = readValue();
        object.properties.push_back(AmfProperty{name, std::move(value)});
    }
    if (traits.dynamic) {
        // Dynamic members follow the sealed ones and end at an empty name.
        for (std::string name = readString(); in_.ok() && !name.empty(); name = readString()) {
            AmfValue value = readValue();
            object.properties.push_back(AmfProperty{std::move(name), std::move(value)});
        }
    }
    if (!in_.ok()) {
        return {};
    }
    AmfValue value(std::move(object));
    objects_.close(slot, value, budget_, in_);
    return value;
}

AmfValue Amf3Reader::readExternal(const Traits& traits) {
    // The body of an externalizable object has no length in the stream, so an unknown one cannot
    // be skipped and decoding has to stop.
    if (!wrapsOneValue(traits.className)) {
        in_.fail("AMF3 externalizable class " + traits.className + " is not supported");
        return {};
    }
    return readValue();
}

}  // namespace rt
