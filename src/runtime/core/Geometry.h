/*
 * Value types for layout and hit testing, all in doubles. Rectangles store an origin and a size,
 * and those with no positive width or height count as empty. Matrices carry points and rectangles
 * between coordinate spaces, and are chained with after() and undone with inverted().
 */
#pragma once
// Points, rectangles and 2D affine matrices in pixels or local units.

#include <algorithm>
#include <cmath>

namespace rt {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(double px, double py) const {
        // The right and bottom edges are outside, so a point on the border shared by two adjacent
        // rectangles belongs to just one.
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    /// Smallest rectangle holding both; an empty side is ignored.
    Rect united(const Rect& o) const {
        if (o.isEmpty()) {
            return *this;
        }
        if (isEmpty()) {
            return o;
        }
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that merely touch along an edge have no overlap and give the all-zero
        // rectangle.
        if (r <= l || b <= t) {
            return {};
        }
        return {l, t, r - l, b - t};
    }
    /// The whole pixels it touches.
    Rect outward() const {
        if (isEmpty()) {
            return {};
        }
        double l = std::floor(x), t = std::floor(y);
        // With x 1.2 and width 2.5 the right edge is 3.7, so the result spans 1 to 4, width 3.
        return {l, t, std::ceil(right()) - l, std::ceil(bottom()) - t};
    }
    /// The whole pixels inside it.
    Rect inward() const {
        if (isEmpty()) {
            return {};
        }
        double l = std::ceil(x), t = std::ceil(y);
        // The same 1.2 to 3.7 gives 2 to 3, width 1; a span of 1.2 to 1.7 holds no whole pixel,
        // gives width -1 and becomes the zero rectangle.
        Rect in{l, t, std::floor(right()) - l, std::floor(bottom()) - t};
        return in.isEmpty() ? Rect{} : in;
    }
    bool operator==(const Rect&) const = default;
};

/// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This matrix applied after `first`.
    Matrix after(const Matrix& first) const {
        // Order matters: doubling after a shift of 3 yields tx 6, while shifting after doubling
        // yields tx 3.
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0) {
            // A matrix that flattens the plane has no inverse; the zero matrix sends every point
            // to (0, 0) and avoids dividing by zero.
            return {0, 0, 0, 0, 0, 0};
        }
        return {
            d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    /// Bounds of a rectangle after the transform.
    Rect applyBounds(const Rect& r) const {
        if (r.isEmpty()) {
            return {};
        }
        // All four corners are needed, because a rotation or flip changes which one is outermost:
        // a quarter turn (x, y) to (-y, x) takes a 4 by 2 rectangle at the origin to x -2, y 0,
        // width 2, height 4.
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                      apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    bool operator==(const Matrix&) const = default;
};

}  // namespace rt
