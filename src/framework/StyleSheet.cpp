/*
 * Reads style-sheet text into maps of declarations by selector and turns such a map into a text
 * format. parseCSS() removes comments, cuts rules at braces and declarations at semicolons, and
 * passes over pieces it cannot split. Values stay strings until toFormat() reads them, so a bad
 * number or colour shows only there, as an unset field. Property names are lowercased, while
 * selectors must match exactly.
 */
#include "framework/StyleSheet.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

std::string trim(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) {
        return "";
    }
    auto end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// The parameter is unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string withoutComments(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        auto open = text.find("/*", at);
        if (open == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, open - at);
        auto close = text.find("*/", open + 2);
        at = close == std::string::npos ? text.size() : close + 2;
    }
    return out;
}

// "14px" and "14" are the same value.
std::string dropPx(std::string value) {
    // The unit goes only when a digit or a point stands right before it: "14px" becomes "14",
    // while "14 px" and a word ending in "px" stay whole.
    if (value.size() > 2 && lower(value.substr(value.size() - 2)) == "px" &&
        (std::isdigit(static_cast<unsigned char>(value[value.size() - 3])) ||
         value[value.size() - 3] == '.')) {
        value.resize(value.size() - 2);
    }
    return value;
}

std::optional<double> number(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto result = std::from_chars(begin, end, value);
    // The whole text must be one finite number: "12em" stops at the "e" and gives nothing, as does
    // an empty string.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> colour(const std::string& text) {
    std::string digits;
    if (text.starts_with("#")) {
        digits = text.substr(1);
    } else if (lower(text).starts_with("0x")) {
        digits = text.substr(2);
    } else {
        return std::nullopt;
    }
    if (digits.size() == 3) {
        // Short colours double each digit: "#f80" becomes "ff8800".
        digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    }
    std::uint32_t value = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // The length is checked as well because from_chars accepts fewer digits: "#ff" would otherwise
    // pass as 255.
    if (digits.size() != 6 || result.ec != std::errc() ||
        result.ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::string firstFamily(const std::string& value) {
    // Without a comma find() returns npos and the whole value is taken. Only a matching pair of
    // quotes is removed.
    std::string family = trim(value.substr(0, value.find(',')));
    if (family.size() >= 2 && (family.front() == '"' || family.front() == '\'') &&
        family.back() == family.front()) {
        family = family.substr(1, family.size() - 2);
    }
    return family;
}

}  // namespace

void StyleSheet::parseCSS(const std::string& text) {
    // The string views below point into this copy, so it must stay unchanged until the loop ends.
    std::string css = withoutComments(text);
    std::size_t at = 0;
    while (at < css.size()) {
        auto open = css.find('{', at);
        if (open == std::string::npos) {
            break;
        }
        auto close = css.find('}', open);
        // A rule without its closing brace ends the reading; the rules before it are kept.
        if (close == std::string::npos) {
            break;
        }
        // One map serves all selectors of the rule. It replaces an earlier map whole and does not
        // merge with it: after "a{color:#fff} a{leading:2}", "a" has only the leading.
        auto declarations = std::make_shared<Declarations>();
        std::string_view body(css.data() + open + 1, close - open - 1);
        while (!body.empty()) {
            auto semicolon = body.find(';');
            std::string_view one = body.substr(0, semicolon);
            body = semicolon == std::string_view::npos ? std::string_view()
                                                       : body.substr(semicolon + 1);
            // The first colon divides, so a value may contain further colons.
            auto colon = one.find(':');
            if (colon == std::string_view::npos) {
                continue;
            }
            std::string name = lower(trim(one.substr(0, colon)));
            std::string value = dropPx(trim(one.substr(colon + 1)));
            if (!name.empty()) {
                (*declarations)[name] = value;
            }
        }
        std::string_view selectors(css.data() + at, open - at);
        while (!selectors.empty()) {
            auto comma = selectors.find(',');
            std::string selector = trim(selectors.substr(0, comma));
            selectors =
                comma == std::string_view::npos ? std::string_view() : selectors.substr(comma + 1);
            if (!selector.empty()) {
                rules_[selector] = declarations;  // a later rule replaces an earlier one
            }
        }
        at = close + 1;
    }
}

// The pointer belongs to the sheet and is valid until clear() or until a later rule replaces this
// one.
const StyleSheet::Declarations* StyleSheet::getStyle(const std::string& selector) const {
    auto it = rules_.find(selector);
    return it == rules_.end() ? nullptr : it->second.get();
}

rt::TextFormat StyleSheet::transform(const std::string& selector) const {
    const Declarations* rule = getStyle(selector);
    return rule ? toFormat(*rule) : rt::TextFormat{};
}

rt::TextFormat StyleSheet::toFormat(const Declarations& declarations) {
    rt::TextFormat format;
    for (const auto& [name, value] : declarations) {
        std::string word = lower(value);
        if (name == "font-family") {
            format.font = firstFamily(value);
        } else if (name == "font-size") {
            format.size = number(value);
        } else if (name == "color") {
            format.color = colour(value);
        } else if (name == "font-weight") {
            auto weight = number(word);
            // Numeric weights are bold from 600 up: "700" is bold, "500" is not.
            format.bold = word == "bold" || word == "bolder" || (weight && *weight >= 600);
        } else if (name == "font-style") {
            format.italic = word == "italic" || word == "oblique";
        } else if (name == "text-align") {
            format.align = rt::TextFormat::alignFromName(word);
        } else if (name == "leading") {
            format.leading = number(value);
        } else if (name == "letter-spacing") {
            format.letterSpacing = number(value);
        } else if (name == "text-decoration") {
            format.underline = word == "underline";
        }
    }
    return format;
}
