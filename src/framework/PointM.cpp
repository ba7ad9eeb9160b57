/*
 * Does the arithmetic of a rectangle held in device units. Most setters pass their arguments
 * through one helper that cuts and scales them, while sizes measured from elements keep their
 * fractions. The relative placements start from the origin stored at construction, and the
 * alignments use the size already set, so set the size before aligning.
 */
#include "framework/PointM.h"

#include <cmath>

#include "framework/CORE.h"
#include "framework/Device.h"

namespace {
// An integer argument, cut toward zero, in device units.
double units(double value, bool useFactor = true) {
    // The cut comes before the factor: with a factor of 1.5, 2.7 gives 3, not 4.05.
    return std::trunc(value) * (useFactor ? Device::f : 1);
}
}  // namespace

// The origin is taken from the scaled values and cut again: x 3 at a factor of 1.5 gives x 4.5 and
// ox 4.
PointM::PointM(double x, double y, double w, double h, bool useFactor)
    : x(units(x, useFactor)),
      y(units(y, useFactor)),
      width(units(w, useFactor)),
      height(units(h, useFactor)),
      ox(static_cast<int>(this->x)),
      oy(static_cast<int>(this->y)) {}

// Moves x and y but not the origin, so a later posit() or nextto() discards the shift.
PointM& PointM::add(double dx, double dy, double dw, double dh) {
    x += units(dx);
    y += units(dy);
    width += units(dw);
    height += units(dh);
    return *this;
}

PointM& PointM::sub(double dx, double dy, double dw, double dh) {
    x -= units(dx);
    y -= units(dy);
    width -= units(dw);
    height -= units(dh);
    return *this;
}

PointM& PointM::setX(double value, bool useFactor) {
    x = units(value, useFactor);
    return *this;
}

PointM& PointM::setY(double value, bool useFactor) {
    y = units(value, useFactor);
    return *this;
}

PointM& PointM::setW(double value, bool useFactor) {
    width = units(value, useFactor);
    return *this;
}

PointM& PointM::setH(double value, bool useFactor) {
    height = units(value, useFactor);
    return *this;
}

PointM& PointM::setR(double w, double h, bool useFactor) {
    width = units(w, useFactor);
    // A height of 0.5 is also cut to 0 and makes a square.
    height = std::trunc(h) == 0 ? width : units(h, useFactor);
    return *this;
}

PointM& PointM::setSize(double w, double h, bool useFactor) {
    double factor = useFactor ? Device::f : 1;
    width = w * factor;
    height = h * factor;
    return *this;
}

PointM PointM::cp() const {
    // The values are in device units already, so the factor must stay off or it would apply twice.
    return PointM(x, y, width, height, false);
}

PointM& PointM::posit(const PointM* r, double kx, double ky) {
    if (r) {
        // Counts from ox, not x, so repeated calls don't add up; a kx of 0.5 is cut to 0 and gives
        // ox.
        x = ox + std::trunc(kx) * r->x;
        y = oy + std::trunc(ky) * r->y;
    }
    return *this;
}

PointM& PointM::nextto(const PointM* r, double kx, double ky) {
    if (r) {
        x = ox + std::trunc(kx) * (r->x + r->width);
        y = oy + std::trunc(ky) * (r->y + r->height);
    }
    return *this;
}

PointM& PointM::def(double dx, double dy, double dw, double dh) {
    // The default -1 leaves the field alone, but -0.5 is cut to zero and sets it to zero.
    if (std::trunc(dx) >= 0) {
        x = units(dx);
    }
    if (std::trunc(dy) >= 0) {
        y = units(dy);
    }
    if (std::trunc(dw) >= 0) {
        width = units(dw);
    }
    if (std::trunc(dh) >= 0) {
        height = units(dh);
    }
    return *this;
}

PointM& PointM::centerXv(double elemWidth, double widthTotal) {
    double total = widthTotal < 1 ? CORE::stageWidthDef() : widthTotal;
    // Total 800, element 200 and factor 1.5 give x 450.
    x = (total - elemWidth) * 0.5 * Device::f;
    return *this;
}

PointM& PointM::centerYv(double elemHeight, double totalHeight) {
    double total = totalHeight < 1 ? CORE::stageHeightDef() : totalHeight;
    y = (total - elemHeight) * 0.5 * Device::f;
    return *this;
}

PointM& PointM::alignRightOf(double elemWidth) {
    x = w() - elemWidth * Device::f;
    return *this;
}

PointM& PointM::alignBottom() {
    y = CORE::stageHeightDef() * Device::f - h();
    return *this;
}

int PointM::w() const {
    return static_cast<int>(std::trunc(width));
}

int PointM::h() const {
    return static_cast<int>(std::trunc(height));
}

rt::Rect PointM::clean() const {
    double factor = Device::f;
    return {x / factor, y / factor, width / factor, height / factor};
}
