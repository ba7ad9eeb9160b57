#pragma once
// One tree of AMF values for both encodings: what the decoders produce and the encoder writes.
// Values are plain data (copies, no shared identity), so a tree can never hold a cycle.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

struct AmfValue;

struct AmfUndefined {
    bool operator==(const AmfUndefined&) const = default;
};
struct AmfNull {
    bool operator==(const AmfNull&) const = default;
};
/// Milliseconds since 1970-01-01 UTC.
struct AmfDate {
    double millis = 0;
    bool operator==(const AmfDate&) const = default;
};

struct AmfProperty;
using AmfProperties = std::vector<AmfProperty>;
/// A strict (dense) array.
using AmfArray = std::vector<AmfValue>;

/// An anonymous object, or a typed object when `className` is set; properties keep their order.
struct AmfObject {
    std::string className;
    AmfProperties properties;
    bool operator==(const AmfObject&) const;
};

/// An associative array (AMF0 ECMA array); keys keep their order.
struct AmfEcmaArray {
    AmfProperties properties;
    bool operator==(const AmfEcmaArray&) const;
};

struct AmfValue {
    using Data = std::variant<AmfUndefined, AmfNull, bool, double, std::string, AmfDate, AmfArray,
                              AmfObject, AmfEcmaArray>;

    // Defined below, once AmfProperty is complete.
    AmfValue();
    AmfValue(AmfNull v);
    AmfValue(AmfUndefined v);
    AmfValue(bool v);
    AmfValue(double v);
    AmfValue(int v);
    AmfValue(std::int64_t v);
    AmfValue(std::string v);
    AmfValue(const char* v);
    AmfValue(AmfDate v);
    AmfValue(AmfArray v);
    AmfValue(AmfObject v);
    AmfValue(AmfEcmaArray v);

    template <class T>
    bool is() const {
        return std::holds_alternative<T>(data);
    }
    /// The alternative, or nullptr when the value holds another type.
    template <class T>
    const T* as() const {
        return std::get_if<T>(&data);
    }

    bool isNumber() const { return is<double>(); }
    bool isString() const { return is<std::string>(); }
    /// The number, or `fallback` for any other type.
    double numberOr(double fallback) const;
    /// The text, or `fallback` for any other type.
    std::string stringOr(std::string fallback) const;
    /// The named property of an object or ECMA array, or nullptr.
    const AmfValue* property(std::string_view name) const;

    bool operator==(const AmfValue& other) const;

    Data data;
};

struct AmfProperty {
    std::string name;
    AmfValue value;
    bool operator==(const AmfProperty&) const = default;
};

inline AmfValue::AmfValue() = default;
inline AmfValue::AmfValue(AmfNull v) : data(v) {}
inline AmfValue::AmfValue(AmfUndefined v) : data(v) {}
inline AmfValue::AmfValue(bool v) : data(v) {}
inline AmfValue::AmfValue(double v) : data(v) {}
inline AmfValue::AmfValue(int v) : data(static_cast<double>(v)) {}
inline AmfValue::AmfValue(std::int64_t v) : data(static_cast<double>(v)) {}
inline AmfValue::AmfValue(std::string v) : data(std::move(v)) {}
inline AmfValue::AmfValue(const char* v) : data(std::string(v)) {}
inline AmfValue::AmfValue(AmfDate v) : data(v) {}
inline AmfValue::AmfValue(AmfArray v) : data(std::move(v)) {}
inline AmfValue::AmfValue(AmfObject v) : data(std::move(v)) {}
inline AmfValue::AmfValue(AmfEcmaArray v) : data(std::move(v)) {}
inline bool AmfValue::operator==(const AmfValue& other) const {
    return data == other.data;
}

}  // namespace rt
