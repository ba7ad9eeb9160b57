/*
 * Reads typed values out of a request's fields and refuses bad ones with an ApiError. The typed
 * readers go through required and raw, which handle missing and repeated fields, then check the
 * whole value against its limits. Text is also decoded as UTF-8 by countCharacters, so its limit
 * counts code points, not bytes. The optional readers fall back just when the field is absent; a
 * present but malformed one still throws.
 */
#include "Form.h"

#include <fmt/core.h>

#include <charconv>

#include "ApiError.h"

namespace devserver {
namespace {

[[noreturn]] void malformed(std::string_view key) {
    throw ApiError(codes::kBadRequest, fmt::format("The request has a malformed field: {}", key));
}

/// Length of the UTF-8 sequence that starts with `lead`, 0 when no sequence starts so.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes, so they all
    // fall through to 0. Leads above F4 would exceed U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

/// Decodes one sequence of `length` bytes; none when it is overlong, a surrogate or too large.
std::optional<char32_t> decode(std::string_view text, std::size_t at, int length) {
    // This check comes before any continuation byte is read, so a sequence cut off at the end of
    // the text is refused.
    if (at + length > text.size()) {
        return std::nullopt;
    }
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    if (length == 1) {
        return byte(0);
    }
    // The shift keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For C3 A9 that gives 3, and the loop makes it 3 * 64 + 0x29 = 0xE9.
    char32_t value = byte(0) & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length, this is the least value that needs so many bytes: E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::size_t> countCharacters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const int length = sequenceLength(static_cast<unsigned char>(text[at]));
        const auto value = length ? decode(text, at, length) : std::nullopt;
        // The control ranges include tab and line breaks, so multi-line text is refused as well.
        // Empty text passes with a count of 0.
        if (!value || *value < 0x20 || (*value >= 0x7F && *value < 0xA0)) {
            return std::nullopt;
        }
        at += length;
    }
    return count;
}

bool Form::has(std::string_view key) const {
    return raw(key).has_value();
}

// The view points into fields_, so it must not outlive the Form. The search runs on after a match
// to catch a repeat, which means that has can throw too.
std::optional<std::string_view> Form::raw(std::string_view key) const {
    std::optional<std::string_view> found;
    for (const auto& [name, value] : fields_) {
        if (name == key) {
            if (found) {
                malformed(key);
            }
            found = value;
        }
    }
    return found;
}

std::string_view Form::required(std::string_view key) const {
    const auto value = raw(key);
    if (!value) {
        throw ApiError(codes::kBadRequest, fmt::format("The request misses a field: {}", key));
    }
    return *value;
}

std::string Form::text(std::string_view key, std::size_t maxChars) const {
    const std::string_view value = required(key);
    // Four bytes per character at most, so a huge value is refused before it is decoded.
    if (value.size() > maxChars * 4) {
        malformed(key);
    }
    const auto count = countCharacters(value);
    if (!count || *count > maxChars) {
        malformed(key);
    }
    return std::string(value);
}

std::string Form::optionalText(std::string_view key, std::size_t maxChars) const {
    return has(key) ? text(key, maxChars) : std::string();
}

std::int64_t Form::integer(std::string_view key, std::int64_t min, std::int64_t max) const {
    const std::string_view value = required(key);
    std::int64_t out = 0;
    // from_chars takes a minus sign but no plus or leading space, and reports overflow as an
    // error. It stops at the first other character, so "12a" parses as 12 and is refused because
    // `end` falls short.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), out);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || out < min ||
        out > max) {
        malformed(key);
    }
    return out;
}

std::int64_t Form::optionalInteger(std::string_view key, std::int64_t min, std::int64_t max,
                                   std::int64_t fallback) const {
    // The fallback is returned without a range check, so a caller may pass a value outside min to
    // max to mark absence.
    return has(key) ? integer(key, min, max) : fallback;
}

double Form::number(std::string_view key, double min, double max) const {
    const std::string_view value = required(key);
    double out = 0;
    // The general format also accepts an exponent, so "1e2" reads as 100.
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), out, std::chars_format::general);
    // The negated range test also refuses NaN.
    if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
        !(out >= min && out <= max)) {
        malformed(key);
    }
    return out;
}

}  // namespace devserver
