#pragma once
// How values of a decoded server reply are tested and converted: the truthiness rule (present,
// not null, false, 0, NaN or the empty text; every object or array is truthy) and the number,
// integer and text forms the records copy.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

class ReplyValue {
  public:
    using json = nlohmann::json;

    static bool truthy(const json& value);
    /// False for an absent member (null pointer).
    static bool truthy(const json* value) { return value && truthy(*value); }

    /// The member `key` of `object`; null when `object` is no object or lacks it.
    static const json* member(const json& object, const std::string& key);
    /// The member `key` when it is truthy, else null.
    static const json* truthyMember(const json& object, const std::string& key);
    // A member of a temporary would dangle.
    static const json* member(const json&& object, const std::string& key) = delete;
    static const json* truthyMember(const json&& object, const std::string& key) = delete;

    /// The numeric value: numbers as they are, numeric text parsed, true 1, null 0, other
    /// text and objects NaN.
    static double toNumber(const json& value);
    /// The numeric value cut to a 32-bit integer (fraction dropped, wrapped); NaN gives 0.
    static std::int32_t toInt(const json& value);
    static std::int32_t toInt(double value);
    /// The numeric value cut to a whole number of 64 bits; NaN and infinities give 0.
    static std::int64_t toWhole(const json& value);
    /// The leading integer of the value's text ("12abc" gives 12); 0 when there is none.
    static std::int32_t parseInt(const json& value);
    /// The text form: text as it is, numbers in their shortest decimal form, objects as
    /// "[object Object]" (so no member of a reply is written out), arrays joined by commas.
    static std::string toText(const json& value);

    /// The shortest decimal text of `number`, without a trailing ".0" (2.5, 10, -3, NaN).
    static std::string numberText(double number);
};
