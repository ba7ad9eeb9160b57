#pragma once
// Easing curves over progress 0..1; each maps 0 to 0 and 1 to 1.

namespace rt {

enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    SineIn,
    SineOut,
    SineInOut,
};

/// The ease a tween uses when none is given.
inline constexpr Ease kDefaultEase = Ease::QuadOut;

double applyEase(Ease ease, double t);

}  // namespace rt
