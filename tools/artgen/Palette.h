#pragma once
// The colours of the art (0xRRGGBB), by role, and the shades the looks derive from them.

#include <cstdint>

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

}  // namespace palette
