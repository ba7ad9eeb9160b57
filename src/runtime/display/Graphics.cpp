/*
 * Records drawing commands as parts, each one path with a fill or a line style, and computes
 * bounds and even-odd hits from them. The shape methods reduce to moveTo(), lineTo() and
 * curveTo(), which go through addOp(). It appends the element to the open fill part and the open
 * line part, then moves the pen, so an element can be recorded twice. Parts stay in painting
 * order, and the open ones are remembered by index because parts_ may reallocate as it grows.
 * Changes end in touched(), which renews the version number.
 */
#include "runtime/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/display/DisplayObject.h"

namespace rt {

namespace {

constexpr double GRADIENT_SPAN = 1638.4;  // width of gradient space (-819.2 to 819.2)
constexpr int CURVE_STEPS = 8;            // lines per curve when testing points

Point quadAt(Point p0, Point c, Point p1, double t) {
    double u = 1 - t;
    return {u * u * p0.x + 2 * u * t * c.x + t * t * p1.x,
            u * u * p0.y + 2 * u * t * c.y + t * t * p1.y};
}

struct Extent {
    // Starts inside out, so the first point added sets all four sides, and l > r holds until then.
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    void add(Point p) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    bool empty() const { return l > r; }
};

/// Adds a quadratic curve's exact extent (its ends and its turning points).
void addCurve(Extent& e, Point p0, Point c, Point p1) {
    // p0 is left out because the caller has already added it as the end of the preceding element.
    e.add(p1);
    for (int axis = 0; axis < 2; ++axis) {
        double a = axis ? p0.y : p0.x, m = axis ? c.y : c.x, z = axis ? p1.y : p1.x;
        double denominator = a - 2 * m + z;
        // Zero means the control lies midway on this axis, so the coordinate runs evenly from end
        // to end and has no turning point.
        if (denominator != 0) {
            // The derivative is zero at this t. With a = 0, m = 10, z = 0 it is -10 / -20 = 0.5,
            // where the curve reaches 5, not the control's 10.
            double t = (a - m) / denominator;
            if (t > 0 && t < 1) {
                e.add(quadAt(p0, c, p1, t));
            }
        }
    }
}

/// Toggles `inside` for each edge (a, b) crossing the horizontal ray right of p.
void crossEdge(Point a, Point b, Point p, bool& inside) {
    // A vertex level with p counts as below the ray's threshold for both edges that share it, so
    // it is not counted twice. Horizontal edges fail the first test, which also keeps the division
    // from being by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
        inside = !inside;
    }
}

bool pathContains(const std::vector<PathOp>& path, Point p) {
    bool inside = false;
    Point start, pen;
    // Open subpaths are closed for the test by an edge back to their start. If the path already
    // returned there, the edge has no length and toggles nothing.
    auto closeSubpath = [&] { crossEdge(pen, start, p, inside); };
    for (const auto& op : path) {
        switch (op.kind) {
            case PathOp::Kind::MOVE:
                closeSubpath();
                start = pen = op.to;
                break;
            case PathOp::Kind::LINE:
                crossEdge(pen, op.to, p, inside);
                pen = op.to;
                break;
            case PathOp::Kind::CURVE: {
                // The pen must stay at the curve's start while quadAt() uses it, so a separate
                // point walks along the short lines.
                Point previous = pen;
                for (int i = 1; i <= CURVE_STEPS; ++i) {
                    Point next = quadAt(pen, op.control, op.to, double(i) / CURVE_STEPS);
                    crossEdge(previous, next, p, inside);
                    previous = next;
                }
                pen = op.to;
                break;
            }
        }
    }
    closeSubpath();
    return inside;
}

}  // namespace

// Scales gradient space to the box and moves its centre to the box's centre. Unrotated, with width
// 200 and tx 10, x = -819.2 lands on 110 - 100 = 10 and x = 819.2 on 210.
Matrix createGradientBox(double width, double height, double rotation, double tx, double ty) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    double sx = width / GRADIENT_SPAN, sy = height / GRADIENT_SPAN;
    return {cs * sx, sn * sy, -sn * sx, cs * sy, tx + width / 2, ty + height / 2};
}

Graphics::~Graphics() {
    forgetBitmaps();
}

// The version is copied from the scene-wide counter, so drawings share one sequence. Without an
// owner to notify, the counter is advanced here.
void Graphics::touched() {
    if (owner_) {
        owner_->changed();
    } else {
        ++DisplayObject::sceneVersion_;
    }
    version_ = DisplayObject::sceneVersion();
}

// beginBitmapFill() adds one entry and one user registration per call, so a bitmap used in two
// fills is listed twice and removed twice. The list is emptied last because it holds the
// references used here.
void Graphics::forgetBitmaps() {
    if (owner_) {
        for (const auto& bitmap : bitmaps_) {
            bitmap->removeUser(owner_);
        }
    }
    bitmaps_.clear();
}

// The part indices must go together with parts_, or the next element would index an empty list.
// The line style is dropped too, so lines need a new lineStyle() afterwards.
void Graphics::clear() {
    forgetBitmaps();
    parts_.clear();
    fillPart_.reset();
    linePart_.reset();
    line_.reset();
    pen_ = {};
    touched();
}

void Graphics::openFill(FillStyle style) {
    endFill();
    parts_.push_back({std::move(style), std::nullopt, {}});
    fillPart_ = parts_.size() - 1;
    // Lines drawn from now on lie above this fill.
    linePart_.reset();
    touched();
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    FillStyle style;
    style.kind = FillStyle::Kind::SOLID;
    // Drops the top byte: 0xFF112233 is stored as 0x112233.
    style.color = color & 0xFFFFFF;
    style.alpha = std::clamp(alpha, 0.0, 1.0);
    openFill(std::move(style));
}

void Graphics::beginBitmapFill(Ref<BitmapData> bitmap, const Matrix& matrix, bool repeat,
                               bool smooth) {
    if (!bitmap) {
        endFill();
        return;
    }
    // Registration has to come before the reference is moved into the style below.
    if (owner_) {
        bitmap->addUser(owner_);
    }
    bitmaps_.push_back(bitmap);
    FillStyle style;
    style.kind = FillStyle::Kind::BITMAP;
    style.bitmap = std::move(bitmap);
    style.matrix = matrix;
    style.repeat = repeat;
    style.smooth = smooth;
    openFill(std::move(style));
}

void Graphics::beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors,
                                 const std::vector<double>& alphas,
                                 const std::vector<double>& ratios, const Matrix& matrix,
                                 SpreadMethod spread) {
    FillStyle style;
    style.kind = FillStyle::Kind::GRADIENT;
    style.gradientType = type;
    style.spread = spread;
    style.matrix = matrix;
    // Three colours, two alphas and three ratios give two stops. Stops keep the caller's order;
    // ratios are clamped but not sorted.
    std::size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    for (std::size_t i = 0; i < n; ++i) {
        style.stops.push_back({colors[i] & 0xFFFFFF, std::clamp(alphas[i], 0.0, 1.0),
                               std::clamp(ratios[i], 0.0, 255.0)});
    }
    if (style.stops.empty()) {
        endFill();
        return;
    }
    openFill(std::move(style));
}

// The part stays recorded and later elements no longer join it. An open line part carries on.
void Graphics::endFill() {
    fillPart_.reset();
}

// Closes the current line part, so lines already drawn keep their old style. The new part is
// created by addOp() with the first line or curve. NaN needs its own test because it compares
// false with 0.
void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
    linePart_.reset();
    if (thickness < 0 || std::isnan(thickness)) {
        line_.reset();
    } else {
        line_ = LineStyle{thickness, color & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)};
    }
}

// A part opened in mid-drawing gets a MOVE to the pen first, so that bounds() and pathContains()
// know where its first line begins. After moveTo(5, 5) and beginFill(), lineTo(20, 5) records MOVE
// (5, 5), LINE (20, 5).
void Graphics::append(std::size_t part, const PathOp& op) {
    auto& path = parts_[part].path;
    if (path.empty() && op.kind != PathOp::Kind::MOVE) {
        path.push_back({PathOp::Kind::MOVE, {}, pen_});
    }
    path.push_back(op);
}

void Graphics::addOp(const PathOp& op) {
    if (fillPart_) {
        append(*fillPart_, op);
    }
    // A move alone starts no line part, which avoids strokes with nothing to draw.
    if (line_ && !linePart_ && op.kind != PathOp::Kind::MOVE) {
        parts_.push_back({std::nullopt, line_, {}});
        linePart_ = parts_.size() - 1;
    }
    if (linePart_) {
        append(*linePart_, op);
    }
    // The pen moves last because append() reads its old position.
    pen_ = op.to;
    touched();
}

void Graphics::moveTo(double x, double y) {
    addOp({PathOp::Kind::MOVE, {}, {x, y}});
}

void Graphics::lineTo(double x, double y) {
    addOp({PathOp::Kind::LINE, {}, {x, y}});
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    addOp({PathOp::Kind::CURVE, {cx, cy}, {x, y}});
}

void Graphics::drawRect(double x, double y, double width, double height) {
    moveTo(x, y);
    lineTo(x + width, y);
    lineTo(x + width, y + height);
    lineTo(x, y + height);
    lineTo(x, y);
}

// The pen must already be at the start angle. Angle 0 points to larger x and 90 to larger y. A
// sweep of 90 gives two curves, and at least one is used so that a zero sweep does not divide by
// zero.
void Graphics::arc(Point centre, double rx, double ry, double startDegrees, double sweepDegrees) {
    int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweepDegrees) / 45)));
    double step = sweepDegrees / segments * std::numbers::pi / 180;
    double angle = startDegrees * std::numbers::pi / 180;
    // Puts the control where the tangents at both ends of the segment meet: for a 45 degree step,
    // about 1.082 radii from the centre.
    double reach = 1 / std::cos(step / 2);
    for (int i = 0; i < segments; ++i) {
        double middle = angle + step / 2;
        angle += step;
        curveTo(centre.x + rx * reach * std::cos(middle), centre.y + ry * reach * std::sin(middle),
                centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle));
    }
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    if (ellipseHeight < 0) {
        ellipseHeight = ellipseWidth;
    }
    // Caps the radii at half the sides so opposite corners cannot overlap: an ellipseWidth of 150
    // on a width of 100 gives rx = 50, not 75.
    double rx = std::min(ellipseWidth / 2, width / 2), ry = std::min(ellipseHeight / 2, height / 2);
    if (rx <= 0 || ry <= 0) {
        drawRect(x, y, width, height);
        return;
    }
    double r = x + width, b = y + height;
    moveTo(x + rx, y);
    lineTo(r - rx, y);
    arc({r - rx, y + ry}, rx, ry, 270, 90);
    lineTo(r, b - ry);
    arc({r - rx, b - ry}, rx, ry, 0, 90);
    lineTo(x + rx, b);
    arc({x + rx, b - ry}, rx, ry, 90, 90);
    lineTo(x, y + ry);
    // Ends at (x + rx, y), where the outline began, so a stroke closes as well.
    arc({x + rx, y + ry}, rx, ry, 180, 90);
}

void Graphics::drawCircle(double x, double y, double radius) {
    drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    Point centre{x + width / 2, y + height / 2};
    // Starts at the rightmost point, which is angle 0 for arc().
    moveTo(x + width, centre.y);
    arc(centre, width / 2, height / 2, 0, 360);
}

Rect Graphics::bounds() const {
    Extent all;
    for (const auto& part : parts_) {
        Extent e;
        Point pen;
        for (const auto& op : part.path) {
            if (op.kind == PathOp::Kind::CURVE) {
                addCurve(e, pen, op.control, op.to);
            } else {
                e.add(op.to);
            }
            pen = op.to;
        }
        // An empty extent still holds infinities, which would spoil the total if added.
        if (e.empty()) {
            continue;
        }
        // A stroke reaches half its thickness to either side of the path. A thickness of 10 adds
        // 5, and one below 1 counts as 1 and adds 0.5.
        double grow = part.line ? std::max(part.line->thickness, 1.0) / 2 : 0;
        all.add({e.l - grow, e.t - grow});
        all.add({e.r + grow, e.b + grow});
    }
    if (all.empty()) {
        return {};
    }
    return {all.l, all.t, all.r - all.l, all.b - all.t};
}

// Parts are tested one by one, so overlapping separate fills do not cancel out as two outlines in
// one fill do. Line parts take no hits.
bool Graphics::hitTest(Point local) const {
    return std::any_of(parts_.begin(), parts_.end(), [&](const GraphicsPart& part) {
        return part.fill && pathContains(part.path, local);
    });
}

}  // namespace rt
