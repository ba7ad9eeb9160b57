#pragma once
// The vector drawing of a Shape or Sprite: fills (solid, tiled bitmap, linear gradient),
// lines and paths recorded as commands, drawn under the object's children. Content
// accumulates until clear(). Fills use the even-odd rule: two circles in one fill make a ring.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/core/Geometry.h"
#include "runtime/display/BitmapData.h"

namespace rt {

/// The gradient box of a linear gradient `width` by `height` at (tx, ty), turned by
/// `rotation` radians: the gradient runs along the box's turned x axis, its first colour at
/// one side of the box and its last at the other.
Matrix createGradientBox(double width, double height, double rotation = 0, double tx = 0,
                         double ty = 0);

enum class GradientType { LINEAR, RADIAL };
enum class SpreadMethod { PAD, REFLECT, REPEAT };

struct GradientStop {
    std::uint32_t color = 0;  // 0xRRGGBB
    double alpha = 1;
    double ratio = 0;  // position, 0 to 255
};

struct FillStyle {
    enum class Kind { SOLID, BITMAP, GRADIENT };
    Kind kind = Kind::SOLID;
    std::uint32_t color = 0;  // SOLID: 0xRRGGBB
    double alpha = 1;         // SOLID
    Ref<BitmapData> bitmap;   // BITMAP
    bool repeat = true;       // BITMAP: tiled
    bool smooth = false;      // BITMAP
    GradientType gradientType = GradientType::LINEAR;
    SpreadMethod spread = SpreadMethod::PAD;
    std::vector<GradientStop> stops;  // GRADIENT
    /// BITMAP: bitmap to local; GRADIENT: gradient space (-819.2 to 819.2 on x) to local.
    Matrix matrix;
};

struct LineStyle {
    double thickness = 0;
    std::uint32_t color = 0;  // 0xRRGGBB
    double alpha = 1;
};

/// One element of a path.
struct PathOp {
    enum class Kind { MOVE, LINE, CURVE };
    Kind kind = Kind::MOVE;
    Point control;  // CURVE
    Point to;
};

/// What the drawing code paints: a path filled with `fill` (when set) under the even-odd
/// rule and stroked with `line` (when set).
struct GraphicsPart {
    std::optional<FillStyle> fill;
    std::optional<LineStyle> line;
    std::vector<PathOp> path;
};

class DisplayObject;

class Graphics {
  public:
    /// `owner`: the object that shows this drawing, marked changed with it.
    explicit Graphics(DisplayObject* owner = nullptr) : owner_(owner) {}
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void clear();

    /// A fill of 0xRRGGBB at `alpha` for what is drawn until endFill() or the next fill.
    void beginFill(std::uint32_t color, double alpha = 1);
    /// `matrix` maps the bitmap to local coordinates; `repeat` tiles it.
    void beginBitmapFill(Ref<BitmapData> bitmap, const Matrix& matrix = {}, bool repeat = true,
                         bool smooth = false);
    /// Colours 0xRRGGBB, alphas 0 to 1 and ratios 0 to 255, one each per stop (the shortest of
    /// the three lists sets the number); `matrix` from createGradientBox().
    void beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const Matrix& matrix = {}, SpreadMethod spread = SpreadMethod::PAD);
    /// Closes the current fill.
    void endFill();

    /// Lines drawn from now on; a thickness below 0 (or lineStyle()) draws none. A thickness
    /// of 0 draws the thinnest line (one pixel).
    void lineStyle(double thickness = -1, std::uint32_t color = 0, double alpha = 1);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    /// Quadratic curve from the pen through control (cx, cy) to (x, y).
    void curveTo(double cx, double cy, double x, double y);
    void drawRect(double x, double y, double width, double height);
    /// Corners are quarter ellipses `ellipseWidth` wide and `ellipseHeight` high (the same as
    /// the width when below 0).
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    /// Bounds of everything drawn (lines included), in local coordinates.
    Rect bounds() const;
    /// Whether a filled area covers a local point.
    bool hitTest(Point local) const;
    bool empty() const { return parts_.empty(); }

    /// The recorded drawing, in order.
    const std::vector<GraphicsPart>& parts() const { return parts_; }
    /// Changes with every change of the drawing; never repeats, even across objects.
    std::uint64_t version() const { return version_; }

  private:
    void openFill(FillStyle style);
    void append(std::size_t part, const PathOp& op);
    void addOp(const PathOp& op);
    /// Quadratic segments of at most 45 degrees along an ellipse, from the pen's end.
    void arc(Point centre, double rx, double ry, double startDegrees, double sweepDegrees);
    void touched();
    void forgetBitmaps();

    DisplayObject* owner_;
    /// The bitmaps this drawing fills with, whose changes change the owner's drawing.
    std::vector<Ref<BitmapData>> bitmaps_;
    std::vector<GraphicsPart> parts_;
    std::optional<std::size_t> fillPart_;  // the open fill, which takes every path element
    std::optional<std::size_t> linePart_;  // the open line, above every fill before it
    std::optional<LineStyle> line_;
    Point pen_;
    std::uint64_t version_ = 0;
};

}  // namespace rt
