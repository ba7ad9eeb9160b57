#pragma once
// The fluent layout rectangle of the screens: takes design units (times Device::f when the
// factor flag is on) and holds device units. Integer arguments are cut toward zero first.

#include "runtime/core/Geometry.h"

namespace layout {
// Width and height of anything laid out: display objects (width()) and regions (.width).
template <class T>
double widthOf(const T& elem) {
    if constexpr (requires { elem.width(); }) {
        return elem.width();
    } else {
        return elem.width;
    }
}
template <class T>
double heightOf(const T& elem) {
    if constexpr (requires { elem.height(); }) {
        return elem.height();
    } else {
        return elem.height;
    }
}
}  // namespace layout

class PointM {
  public:
    explicit PointM(double x = 0, double y = 0, double w = 0, double h = 0, bool useFactor = true);

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    /// The origin: x and y as constructed (after the factor).
    int ox = 0;
    int oy = 0;

    PointM& add(double x = 0, double y = 0, double w = 0, double h = 0);
    PointM& sub(double x = 0, double y = 0, double w = 0, double h = 0);
    PointM& setX(double value, bool useFactor = true);
    PointM& setY(double value, bool useFactor = true);
    PointM& setW(double value, bool useFactor = true);
    PointM& setH(double value, bool useFactor = true);
    /// Width and height; h 0 makes a square.
    PointM& setR(double w, double h = 0, bool useFactor = true);
    /// Width and height of `elem`, not cut to integers.
    template <class T>
    PointM& setRect(const T& elem, bool useFactor = true) {
        return setSize(layout::widthOf(elem), layout::heightOf(elem), useFactor);
    }
    PointM& setSize(double w, double h, bool useFactor = true);

    /// A new rectangle at the current values cut toward zero, its origin there.
    PointM cp() const;
    PointM cloneM() const { return cp(); }

    /// x = ox + kx * r.x, y = oy + ky * r.y; null leaves the rectangle unchanged.
    PointM& posit(const PointM* r, double kx = 1, double ky = 1);
    PointM& posit(const PointM& r, double kx = 1, double ky = 1) { return posit(&r, kx, ky); }
    /// x = ox + kx * (r.x + r.w), y = oy + ky * (r.y + r.h); null leaves it unchanged.
    PointM& nextto(const PointM* r, double kx = 1, double ky = 1);
    PointM& nextto(const PointM& r, double kx = 1, double ky = 1) { return nextto(&r, kx, ky); }
    /// Each argument that is 0 or more sets its field (times f).
    PointM& def(double x = -1, double y = -1, double w = -1, double h = -1);

    /// Centres an element `elem`'s width (design units) on `width`; a width under 1 means
    /// the stage width in design units.
    template <class T>
    PointM& centerX(const T& elem, double width = 0) {
        return centerXv(layout::widthOf(elem), width);
    }
    PointM& centerXv(double width, double widthTotal = 0);
    template <class T>
    PointM& centerY(const T& elem, double height = 0) {
        return centerYv(layout::heightOf(elem), height);
    }
    PointM& centerYv(double height, double totalHeight = 0);
    /// x = w - elem's width * f.
    template <class T>
    PointM& alignRight(const T& elem) {
        return alignRightOf(layout::widthOf(elem));
    }
    PointM& alignRightOf(double elemWidth);
    /// y = stage height in design units * f - h; the argument is not read.
    PointM& alignBottom();
    template <class T>
    PointM& alignBottom(const T&) {
        return alignBottom();
    }

    /// Width and height cut toward zero.
    int w() const;
    int h() const;
    /// This rectangle in design units.
    rt::Rect clean() const;
};
