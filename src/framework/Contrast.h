#pragma once
// Whether words read on what lies behind them: the contrast ratio of two colours 0xRRGGBB as
// readability guidelines measure it (1 for the same colour, 21 for black on white). Header only:
// the art tool checks the words it draws with it, and the tests the styled texts.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace contrast {

/// The relative luminance of a colour 0xRRGGBB.
inline double luminance(std::uint32_t rgb) {
    auto channel = [](std::uint32_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
           0.0722 * channel(rgb & 0xFF);
}

/// The contrast ratio of two colours 0xRRGGBB, from 1 to 21.
inline double ratio(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace contrast
