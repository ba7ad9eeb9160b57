/*
 * Lays one partly set format over another, property by property, and turns alignment names into
 * values.
 */
#include "runtime/display/TextFormat.h"

#include <algorithm>
#include <cctype>

namespace rt {

namespace {

template <class T>
void take(std::optional<T>& into, const std::optional<T>& over) {
    // Tests whether a value is present, not what it is, so a bold set to false still replaces
    // true.
    if (over) {
        into = over;
    }
}

}  // namespace

// A property added to the struct must be listed here too, or merging would ignore it.
TextFormat TextFormat::merged(const TextFormat& over) const {
    TextFormat out = *this;
    take(out.font, over.font);
    take(out.size, over.size);
    take(out.color, over.color);
    take(out.bold, over.bold);
    take(out.italic, over.italic);
    take(out.underline, over.underline);
    take(out.align, over.align);
    take(out.leading, over.leading);
    take(out.letterSpacing, over.letterSpacing);
    return out;
}

std::optional<TextFormatAlign> TextFormat::alignFromName(std::string_view name) {
    std::string lower(name);
    // The unsigned parameter matters: std::tolower is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "left") {
        return TextFormatAlign::LEFT;
    }
    if (lower == "center") {
        return TextFormatAlign::CENTER;
    }
    if (lower == "right") {
        return TextFormatAlign::RIGHT;
    }
    return std::nullopt;
}

}  // namespace rt
