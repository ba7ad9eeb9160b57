#pragma once
// The complete style of a run of text as the text layout draws it: every property has a value.

#include <cstdint>
#include <string>

namespace rt {

enum class TextAlign { LEFT, CENTER, RIGHT };

struct TextStyle {
    static inline const std::string DEFAULT_FONT = "Roboto Condensed";
    static constexpr double DEFAULT_SIZE = 12;
    static constexpr std::uint32_t DEFAULT_COLOR = 0x000000;

    std::string font = DEFAULT_FONT;      // family name or a face alias
    double size = DEFAULT_SIZE;           // pixels
    std::uint32_t color = DEFAULT_COLOR;  // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TextAlign align = TextAlign::LEFT;
    double leading = 0;        // extra space between lines
    double letterSpacing = 0;  // extra space between characters
};

/// Bytes [begin, end) of a text in one style.
struct TextRun {
    int begin = 0;
    int end = 0;
    TextStyle style;
};

}  // namespace rt
