/*
 * Computes tween curves from a few "in" shapes. An "out" curve is its "in" shape turned round, 1 -
 * in(1 - t), and an "in-out" curve joins a half-size copy of each.
 */
#include "runtime/core/Ease.h"

#include <cmath>
#include <numbers>

namespace rt {

namespace {
double inOut(double t, double (*in)(double)) {
    // With quad, 0.25 gives quad(0.5) / 2 = 0.125 and 0.75 gives 1 - 0.125 = 0.875, so the halves
    // meet at 0.5.
    return t < 0.5 ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}
double quad(double t) {
    return t * t;
}
double cubic(double t) {
    return t * t * t;
}
double expo(double t) {
    // The power alone would give 1/1024 at 0, not 0.
    return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1));
}
double sine(double t) {
    return 1 - std::cos(t * std::numbers::pi / 2);
}
}  // namespace

double applyEase(Ease ease, double t) {
    // Progress outside 0..1 is clamped, so no curve overshoots its ends.
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadIn:
            return quad(t);
        case Ease::QuadOut:
            return 1 - quad(1 - t);
        case Ease::QuadInOut:
            return inOut(t, quad);
        case Ease::CubicIn:
            return cubic(t);
        case Ease::CubicOut:
            return 1 - cubic(1 - t);
        case Ease::CubicInOut:
            return inOut(t, cubic);
        case Ease::ExpoIn:
            return expo(t);
        case Ease::ExpoOut:
            return 1 - expo(1 - t);
        case Ease::ExpoInOut:
            return inOut(t, expo);
        case Ease::SineIn:
            return sine(t);
        case Ease::SineOut:
            return 1 - sine(1 - t);
        case Ease::SineInOut:
            return inOut(t, sine);
    }
    // Reached only by a value outside the enumerators.
    return t;
}

}  // namespace rt
