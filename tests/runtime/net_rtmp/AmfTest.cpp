/*
 * Checks how values are written as AMF0 and read back from AMF0 and AMF3. Input comes from
 * Amf0Writer or is spelled out as bytes, goes through Amf0Reader::decodeAll, and the resulting
 * values or error are compared. AMF3 input is hand-written and starts with 0x11, the AMF0 marker
 * that switches the encoding. The malformed-input tests call decodeAll directly because they need
 * its error and the values read before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/net/Amf0Reader.h"
#include "runtime/net/Amf0Writer.h"

namespace rt {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A fatal ASSERT can't be used in a function that returns a value, so the test runs on after a
// failed decode; the default value avoids front() on an empty vector.
AmfValue decodeOne(const Bytes& bytes) {
    AmfDecodeResult result = Amf0Reader::decodeAll(bytes);
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.values.size(), 1u);
    return result.values.empty() ? AmfValue{} : result.values.front();
}

Bytes encodeOne(const AmfValue& value) {
    return Amf0Writer::encode(std::vector<AmfValue>{value});
}

struct RoundTrip {
    const char* name;
    AmfValue value;
    std::uint8_t marker;
};

// The first byte is checked apart from the round trip, since a writer and reader sharing a wrong
// marker would still agree with each other.
TEST(Amf0, EveryTypeRoundTripsWithItsMarker) {
    const AmfObject nested{"", {{"id", 7}, {"tags", AmfArray{"a", AmfNull{}}}}};
    // The 70000 characters exceed the 65535 that a 16-bit length can hold, so that string needs
    // the long form 0x0c. One property has an empty name because an empty name also begins the end
    // mark 00 00 09; the byte after it tells the two apart.
    const std::vector<RoundTrip> cases = {
        {"number", 45678.25, 0x00},
        {"negative number", -1, 0x00},
        {"true", true, 0x01},
        {"false", false, 0x01},
        {"string", "Zulmo ⚽", 0x02},
        {"empty string", "", 0x02},
        {"long string", std::string(70000, 'x'), 0x0c},
        {"object", AmfObject{"", {{"a", 1}, {"", "empty name"}, {"child", nested}}}, 0x03},
        {"null", AmfNull{}, 0x05},
        {"undefined", AmfUndefined{}, 0x06},
        {"ecma array", AmfEcmaArray{{{"0", "first"}, {"key", false}}}, 0x08},
        {"strict array", AmfArray{1, "two", AmfArray{}, nested}, 0x0a},
        {"date", AmfDate{1.3e12}, 0x0b},
        {"typed object", AmfObject{"com.zulmo.User", {{"name", "ana"}}}, 0x10},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = encodeOne(c.value);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.front(), c.marker);
        EXPECT_EQ(decodeOne(bytes), c.value);
    }
}

TEST(Amf0, WritesTheStandardLayout) {
    const Bytes expected = {0x02, 0x00, 0x02, 'a',  'b',                           // "ab"
                            0x00, 0x3f, 0xf0, 0,    0,    0,    0,    0,    0,     // 1.0
                            0x03, 0x00, 0x01, 'k',  0x01, 0x01, 0x00, 0x00, 0x09,  // {k: true}
                            0x0a, 0x00, 0x00, 0x00, 0x01, 0x05};                   // [null]
    const std::vector<AmfValue> values = {"ab", 1, AmfObject{"", {{"k", true}}},
                                          AmfArray{AmfNull{}}};
    EXPECT_EQ(Amf0Writer::encode(values), expected);
}

TEST(Amf0, ReferencesCopyAnEarlierObject) {
    // [ {a: 1}, reference 1 ]: the outer array is entry 0, the object entry 1.
    const Bytes bytes = {0x0a, 0,    0,    0,   2,                                   //
                         0x03, 0x00, 0x01, 'a', 0x00, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0,  //
                         0x00, 0x00, 0x09,                                           //
                         0x07, 0x00, 0x01};
    const AmfObject object{"", {{"a", 1}}};
    EXPECT_EQ(decodeOne(bytes), AmfValue(AmfArray{object, object}));
}

TEST(Amf0, ReadsValuesFromBufferWithSeveral) {
    const std::vector<AmfValue> values = {"connect", 1, AmfObject{"", {{"app", "zulmo"}}}, 42};
    AmfDecodeResult result = Amf0Reader::decodeAll(Amf0Writer::encode(values));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.values, values);
}

TEST(Amf3, DecodesScalarsBehindTheSwitchMarker) {
    struct Case {
        const char* name;
        Bytes bytes;
        AmfValue expected;
    };
    // Integers take seven bits from each byte whose top bit is set: 0x82 0x2c is (2 << 7) | 0x2c =
    // 256 + 44 = 300. A fourth byte gives all eight, 29 bits in total, read as signed, so all ones
    // is -1. Lengths keep an inline flag in the lowest bit: 0x05 is a string of 2 bytes.
    const std::vector<Case> cases = {
        {"undefined", {0x11, 0x00}, AmfUndefined{}},
        {"null", {0x11, 0x01}, AmfNull{}},
        {"false", {0x11, 0x02}, false},
        {"true", {0x11, 0x03}, true},
        {"one-byte integer", {0x11, 0x04, 0x05}, 5},
        {"two-byte integer", {0x11, 0x04, 0x82, 0x2c}, 300},
        {"largest integer", {0x11, 0x04, 0xbf, 0xff, 0xff, 0xff}, 268435455},
        {"negative integer", {0x11, 0x04, 0xff, 0xff, 0xff, 0xff}, -1},
        {"double", {0x11, 0x05, 0x3f, 0xf8, 0, 0, 0, 0, 0, 0}, 1.5},
        {"string", {0x11, 0x06, 0x05, 'h', 'i'}, "hi"},
        {"date", {0x11, 0x08, 0x01, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0}, AmfDate{1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeOne(c.bytes), c.expected);
    }
}

// The header 0x23 is 100011 in binary: inline object, inline traits, not externalizable, not
// dynamic, then the count 2. In 0x01 the second bit is clear, which means traits by reference; in
// 0x02 the lowest is clear, which means the whole object is a reference.
TEST(Amf3, ResolvesStringObjectAndTraitReferences) {
    // A dense array of three objects of class "P" with sealed members x and y: the first
    // defines the traits, the second reuses them by reference, the third is the first again.
    const Bytes bytes = {
        0x11, 0x09, 0x07, 0x01,        // array, 3 dense items, no associative part
        0x0a, 0x23, 0x03, 'P',         // object, inline traits with 2 sealed members, class "P"
        0x03, 'x',  0x03, 'y',         // member names (strings 1 and 2)
        0x04, 0x05,                    // x = 5
        0x06, 0x00,                    // y = string reference 0 ("P")
        0x0a, 0x01,                    // object with traits reference 0
        0x04, 0xff, 0xff, 0xff, 0xff,  // x = -1
        0x05, 0x3f, 0xf8, 0,    0,    0, 0, 0, 0,  // y = 1.5
        0x0a, 0x02,                                // object reference 1 (entry 0 is the array)
    };
    const AmfObject first{"P", {{"x", 5}, {"y", "P"}}};
    const AmfObject second{"P", {{"x", -1}, {"y", 1.5}}};
    EXPECT_EQ(decodeOne(bytes), AmfValue(AmfArray{first, second, first}));
}

TEST(Amf3, DecodesDynamicObjectsAndAssociativeArrays) {
    // 0x0b is 1011 in binary: inline object, inline traits, dynamic, no sealed members. Name and
    // value pairs follow until an empty name, 0x01.
    const Bytes object = {0x11, 0x0a, 0x0b, 0x01, 0x03, 'n', 0x04, 0x82, 0x2c, 0x01};
    EXPECT_EQ(decodeOne(object), AmfValue(AmfObject{"", {{"n", 300}}}));

    // An empty string is never put in the table: reference 0 is "k".
    const Bytes array = {0x11, 0x09, 0x03, 0x03, 'k', 0x03, 0x01, 0x06, 0x01, 0x06, 0x00};
    const AmfValue expected = AmfEcmaArray{{{"k", true}, {"0", ""}, {"1", "k"}}};
    // Differs from the array above only in announcing two dense items, 0x05 instead of 0x03. With
    // one item, 06 00 is left over, which in AMF0 is undefined and then a number without its eight
    // bytes.
    const Bytes twoDense = {0x11, 0x09, 0x05, 0x03, 'k', 0x03, 0x01, 0x06, 0x01, 0x06, 0x00};
    EXPECT_EQ(decodeOne(twoDense), expected);
    EXPECT_FALSE(Amf0Reader::decodeAll(array).ok());  // one dense item, then a stray byte
}

// [A0, A1, ..., A30] where A0 holds a 1000-byte string and each later Ak is [A(k-1), A(k-1)] by
// reference: 150 bytes that would decode to terabytes.
Bytes referenceBomb() {
    // Arrays take reference entries and strings don't, so the outer array is entry 0, A0 is entry
    // 1, and index k below names A(k-1). Expanding by copy doubles the size at each step: A30
    // alone would hold 2^30 times 1000 bytes.
    Bytes bytes = {0x0a, 0, 0, 0, 31, 0x0a, 0, 0, 0, 1, 0x0c, 0, 0, 0x03, 0xe8};
    bytes.insert(bytes.end(), 1000, 'x');
    for (std::uint8_t k = 1; k <= 30; ++k) {
        bytes.insert(bytes.end(), {0x0a, 0, 0, 0, 2, 0x07, 0, k, 0x07, 0, k});
    }
    return bytes;
}

// Each array holds the next one and the innermost holds null. The tests treat 100 levels as too
// deep and 60 as allowed, so the reader's limit must lie between them.
Bytes deepArrays(int depth) {
    Bytes bytes;
    for (int i = 0; i < depth; ++i) {
        bytes.insert(bytes.end(), {0x0a, 0, 0, 0, 1});
    }
    bytes.push_back(0x05);
    return bytes;
}

TEST(AmfMalformed, GivesErrorsNeverCrashes) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The huge cases announce far more items or bytes than follow, and must end in an error, not
    // in a giant allocation. A reference to an enclosing array fails because that array is still
    // being read and has no finished value to copy.
    const std::vector<Case> cases = {
        {"truncated number", {0x00, 0x3f, 0xf0}},
        {"string past the end", {0x02, 0x00, 0x05, 'a'}},
        {"huge long string", {0x0c, 0xff, 0xff, 0xff, 0xff, 'a'}},
        {"huge strict array", {0x0a, 0xff, 0xff, 0xff, 0xff, 0x05}},
        {"object without end", {0x03, 0x00, 0x01, 'a', 0x05}},
        {"truncated date", {0x0b, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"deep nesting", deepArrays(100)},
        {"object end alone", {0x09}},
        {"movie clip marker", {0x04}},
        {"unknown marker", {0x42}},
        {"reference to nothing", {0x07, 0x00, 0x00}},
        {"reference to its container", {0x0a, 0, 0, 0, 1, 0x07, 0, 0}},
        {"reference bomb", referenceBomb()},
        {"amf3 truncated integer", {0x11, 0x04, 0x80}},
        {"amf3 huge string", {0x11, 0x06, 0xff, 0xff, 0xff, 0xff}},
        {"amf3 string reference to nothing", {0x11, 0x06, 0x00}},
        {"amf3 object reference to nothing", {0x11, 0x0a, 0x00}},
        {"amf3 traits reference to nothing", {0x11, 0x0a, 0x05}},
        {"amf3 huge array", {0x11, 0x09, 0xff, 0xff, 0xff, 0xff, 0x01}},
        {"amf3 huge sealed count", {0x11, 0x0a, 0xff, 0xff, 0xff, 0xf3, 0x01}},
        {"amf3 array holding itself", {0x11, 0x09, 0x03, 0x01, 0x09, 0x00}},
        {"amf3 unknown externalizable", {0x11, 0x0a, 0x07, 0x03, 'X', 0x01}},
        {"amf3 vector", {0x11, 0x0d, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AmfDecodeResult result = Amf0Reader::decodeAll(c.bytes);
        EXPECT_FALSE(result.ok());
        // Only finished top-level values may come out, and none of these inputs contains one.
        EXPECT_TRUE(result.values.empty());
    }
}

TEST(AmfMalformed, KeepsValuesBeforeTheFault) {
    Bytes bytes = Amf0Writer::encode(std::vector<AmfValue>{"ok", 2});
    bytes.push_back(0x02);
    const AmfDecodeResult result = Amf0Reader::decodeAll(bytes);
    EXPECT_EQ(result.values, (std::vector<AmfValue>{"ok", 2}));
    EXPECT_NE(result.error.find("truncated"), std::string::npos) << result.error;
}

TEST(AmfMalformed, NestingWithinTheLimitDecodes) {
    const AmfDecodeResult result = Amf0Reader::decodeAll(deepArrays(60));
    EXPECT_TRUE(result.ok()) << result.error;
}

TEST(Amf0Writer, RefusesPropertyNamesTooLongForTheFormat) {
    // Property names have a 16-bit length and no long form like that of strings, so 70000 bytes
    // can't be expressed.
    const AmfValue object = AmfObject{"", {{std::string(70000, 'n'), 1}}};
    EXPECT_THROW(encodeOne(object), std::length_error);
}

}  // namespace
}  // namespace rt
