/*
 * Converts decoded JSON by the loose rules of scripting languages, so a reply may send 5, "5" or
 * true where a number is due. toInt and toWhole cut the result of toNumber unless the value is
 * already an integer, whereas parseInt goes through toText and reads leading digits only. The
 * lookups return pointers into the caller's JSON, which must outlive them.
 */
#include "model/ReplyValue.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "framework/Truthy.h"

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

double parseNumber(const std::string& raw) {
    std::string text = trimmed(raw);
    // Blank text counts as 0, not as NaN.
    if (text.empty()) {
        return 0;
    }
    // std::from_chars accepts a minus sign but no plus, so "+5" would fail without this step.
    if (text.front() == '+') {
        text.erase(0, 1);
    }
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be used up: "12abc" stops at the "a" and gives NaN, where parseInt
    // gives 12.
    if (error != std::errc() || end != text.data() + text.size()) {
        return NOT_A_NUMBER;
    }
    return number;
}

}  // namespace

bool ReplyValue::truthy(const json& value) {
    return isTruthy(value);
}

const ReplyValue::json* ReplyValue::member(const json& object, const std::string& key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const ReplyValue::json* ReplyValue::truthyMember(const json& object, const std::string& key) {
    const json* value = member(object, key);
    return truthy(value) ? value : nullptr;
}

double ReplyValue::toNumber(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return 0;
        case json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return value.get<double>();
        case json::value_t::string:
            return parseNumber(value.get_ref<const std::string&>());
        default:
            return NOT_A_NUMBER;
    }
}

std::int32_t ReplyValue::toInt(double number) {
    if (!std::isfinite(number)) {
        return 0;
    }
    // Wraps like a 32-bit integer conversion of the number's whole part.
    const double whole = std::fmod(std::trunc(number), 4294967296.0);
    // The remainder lies within 2^32 of zero, so it fits 64 bits, and the unsigned step does the
    // wrapping: 3000000000 becomes -1294967296, while -1 stays -1.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(whole));
    return static_cast<std::int32_t>(bits);
}

std::int32_t ReplyValue::toInt(const json& value) {
    // Integers skip the way through double, which would lose low bits above 2^53 and so change the
    // wrapped result.
    if (value.is_number_integer()) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.get<std::int64_t>()));
    }
    return toInt(toNumber(value));
}

std::int64_t ReplyValue::toWhole(const json& value) {
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    const double number = toNumber(value);
    // The limit lies just under 2^63, about 9.22e18. Casting a double beyond the 64-bit range is
    // undefined, so such numbers give 0.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) {
        return 0;
    }
    return static_cast<std::int64_t>(std::trunc(number));
}

std::int32_t ReplyValue::parseInt(const json& value) {
    // Works on the text form, so the number 12.9 gives 12 because reading stops at the point, and
    // true gives 0 because "true" has no digits.
    const std::string text = trimmed(toText(value));
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    std::int64_t number = 0;
    const std::size_t digitsStart = at;
    // Reading ends once the number reaches 2^40, so one more digit can neither overflow 64 bits
    // nor exceed what a double holds exactly.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && number < (1LL << 40)) {
        number = number * 10 + (text[at] - '0');
        ++at;
    }
    if (at == digitsStart) {
        return 0;
    }
    return toInt(static_cast<double>(negative ? -number : number));
}

std::string ReplyValue::toText(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case json::value_t::number_float:
            return numberText(value.get<double>());
        case json::value_t::string:
            return value.get<std::string>();
        case json::value_t::array: {
            std::string joined;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0) {
                    joined += ',';
                }
                // A null element leaves its place empty: [1,null,2] becomes "1,,2". Nested arrays
                // flatten through the recursion, so [1,[2,3]] becomes "1,2,3".
                if (!value[i].is_null()) {
                    joined += toText(value[i]);
                }
            }
            return joined;
        }
        default:
            return "[object Object]";
    }
}

std::string ReplyValue::numberText(double number) {
    if (std::isnan(number)) {
        return "NaN";
    }
    if (std::isinf(number)) {
        return number > 0 ? "Infinity" : "-Infinity";
    }
    if (number == 0) {
        return "0";  // also for -0
    }
    char buffer[64];
    // Fixed notation applies from 1e-6 up to but not including 1e21, so 1e21 itself becomes
    // "1e+21". These bounds also keep the fixed text short enough for the buffer.
    const double magnitude = std::fabs(number);
    const auto format = magnitude >= 1e-6 && magnitude < 1e21 ? std::chars_format::fixed
                                                              : std::chars_format::scientific;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, format);
    return std::string(buffer, result.ptr);
}
