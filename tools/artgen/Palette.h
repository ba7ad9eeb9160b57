#pragma once
// The colours of the art (0xRRGGBB), by role, and the shades the looks derive from them.

#include <cstdint>

#include "framework/Contrast.h"
#include "init/resources/SheetArt.h"

namespace palette {

inline constexpr std::uint32_t green = 0x55D364;
inline constexpr std::uint32_t greenDark = 0x3FB84E;
inline constexpr std::uint32_t paleGreen = 0xDDF6E0;
inline constexpr std::uint32_t darkBlue = 0x323A45;
inline constexpr std::uint32_t white = 0xFFFFFF;
inline constexpr std::uint32_t navGray = 0xF3F3F3;
inline constexpr std::uint32_t strip = 0xD4D4D4;
inline constexpr std::uint32_t gray = 0x9D9D9C;
inline constexpr std::uint32_t blue = 0x14B9D6;
inline constexpr std::uint32_t purple = 0xD6148B;
inline constexpr std::uint32_t error = 0xDD6633;
inline constexpr std::uint32_t red = 0xFF0E40;
inline constexpr std::uint32_t gold = 0xF2B431;
inline constexpr std::uint32_t goldDark = 0xB9861C;

/// `rgb` made darker by `fraction` (0.15 is 15 % darker).
constexpr std::uint32_t darker(std::uint32_t rgb, double fraction) {
    auto channel = [&](int shift) {
        const double v = double((rgb >> shift) & 0xFF) * (1 - fraction);
        return std::uint32_t(v + 0.5) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

/// `rgb` mixed toward white by `fraction`.
constexpr std::uint32_t lighter(std::uint32_t rgb, double fraction) {
    auto channel = [&](int shift) {
        const double v = double((rgb >> shift) & 0xFF);
        return std::uint32_t(v + (255 - v) * fraction + 0.5) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

constexpr std::uint32_t fill(sheet::Tone tone) {
    switch (tone) {
        case sheet::Tone::green:
            return green;
        case sheet::Tone::blue:
            return blue;
        case sheet::Tone::purple:
            return purple;
        case sheet::Tone::darkBlue:
            return darkBlue;
        case sheet::Tone::gray:
            return gray;
    }
    return green;
}

/// The pressed shade: about 15 % darker (the green one is the art direction's own).
constexpr std::uint32_t pressed(sheet::Tone tone) {
    return tone == sheet::Tone::green ? greenDark : darker(fill(tone), 0.15);
}

/// Words must stand out this much from what lies behind them.
inline constexpr double READABLE = 4.5;

/// The one rule for words on a fill: white on dark blue, dark-blue ink on every brighter fill.
constexpr std::uint32_t wordsInk(std::uint32_t fill) {
    return fill == darkBlue ? white : darkBlue;
}

/// A fill that carries words: the colour itself where its ink reads on it, else the colour
/// lightened just enough (purple and grey, too deep for dark words).
inline std::uint32_t wordsFill(std::uint32_t fill) {
    double toward = 0;
    std::uint32_t shade = fill;
    while (contrast::ratio(wordsInk(fill), shade) < READABLE && toward < 1) {
        toward += 0.05;
        shade = lighter(fill, toward);
    }
    return shade;
}

/// The pressed shade of a fill that carries words: as near 15 % darker as its ink still reads.
inline std::uint32_t wordsPressed(std::uint32_t fill) {
    const std::uint32_t base = wordsFill(fill);
    for (double fraction = 0.15; fraction > 0; fraction -= 0.01) {
        if (contrast::ratio(wordsInk(fill), darker(base, fraction)) >= READABLE) {
            return darker(base, fraction);
        }
    }
    return base;
}

}  // namespace palette
