#pragma once
// The named colours (0xRRGGBB) every screen and widget paints with.

#include <cstdint>

struct Colors {
    /// As a 32-bit fill of a transparent bitmap its alpha byte is 0: fully transparent.
    static constexpr std::uint32_t transparent = 0xFFFFFF;
    static constexpr std::uint32_t white = 0xFFFFFF;
    static constexpr std::uint32_t green = 0x55D364;
    static constexpr std::uint32_t greenR = 0xDD6633;
    static constexpr std::uint32_t greenB = 0x556375;
    static constexpr std::uint32_t gray = 0x9D9D9C;
    static constexpr std::uint32_t navGray = 0xF3F3F3;
    static constexpr std::uint32_t mediumGray = 0xD4D4D4;
    static constexpr std::uint32_t darkBlue = 0x323A45;
    static constexpr std::uint32_t blue = 0x14B9D6;
    static constexpr std::uint32_t purple = 0xD6148B;
    static constexpr std::uint32_t red = 0xFF0E40;
    static constexpr std::uint32_t black = 0x000000;
    /// Behind green and red figures on a pale ground, where they would not read: green shows at
    /// 9.2:1 on it, red at 4.6:1.
    static constexpr std::uint32_t figureBack = 0x14181D;
    static constexpr std::uint32_t notifyError = 0xDD6633;
    static constexpr std::uint32_t notifySucess = 0x55D364;
    static constexpr std::uint32_t notifyDefault = 0x444444;
    static constexpr std::uint32_t btnUp = 0x9D9D9C;
    static constexpr std::uint32_t btnDown = 0x55D364;
};
