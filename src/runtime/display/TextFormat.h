#pragma once
// The character and paragraph format of text: each property is either set or left to the
// format under it (a field's default format, then the runtime's defaults).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

enum class TextFormatAlign { LEFT, CENTER, RIGHT };

struct TextFormat {
    std::optional<std::string> font;     // family name ("Roboto Condensed") or a face alias
    std::optional<double> size;          // pixels in the field's coordinates
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextFormatAlign> align;
    std::optional<double> leading;        // extra space between lines
    std::optional<double> letterSpacing;  // extra space between characters

    /// This format with every property set in `over` replaced by it.
    TextFormat merged(const TextFormat& over) const;
    bool operator==(const TextFormat&) const = default;

    /// "left", "center" or "right" (any case); nothing for another name.
    static std::optional<TextFormatAlign> alignFromName(std::string_view name);
};

}  // namespace rt
