#pragma once
// Where the controls the tests touch lie on the stage, in stage pixels, for the sizes the
// tests run at.

#include <ostream>

namespace e2e {

struct Spot {
    double x = 0;
    double y = 0;
};

struct ScreenSpots {
    int width = 0;
    int height = 0;
    /// The sign-in screen's guest button.
    Spot guest;
};

inline void PrintTo(const ScreenSpots& screen, std::ostream* out) {
    *out << screen.width << "x" << screen.height;
}

inline constexpr ScreenSpots kSmall{320, 480, {96, 375}};
inline constexpr ScreenSpots kLarge{720, 1280, {218, 843}};
inline constexpr ScreenSpots kWindow{360, 640, {108, 421}};
/// A 3:4 tablet: wider than the 2:3 design, so 480 design units high.
inline constexpr ScreenSpots kTablet{1536, 2048, {498, 1601}};
/// The header's settings control at the small size: a press area with no region name.
inline constexpr Spot kSmallSettings{280, 22};
/// The registration form's five fields, top to bottom, and its "REGIST" button (a plain
/// rectangle, no sheet region to press it by) at the small size.
inline constexpr Spot kSmallRegistFields[] = {
    {160, 126}, {160, 168}, {160, 210}, {160, 252}, {160, 294}};
inline constexpr Spot kSmallRegist{160, 345};
/// The plus of the users list's first row at the small size: a picture on a list row, which
/// has no canvas button name (the list's left 10, the plus 258 into the row, 21 by 16; the
/// row's top 84).
inline constexpr Spot kSmallFirstUserPlus{278, 96};

}  // namespace e2e
