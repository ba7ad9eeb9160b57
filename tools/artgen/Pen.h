#pragma once
// Drawing helpers over a Cairo context in design units: colours, rounded rectangles, circles,
// polygons, gradients and strokes with the art's round joins.

#include <cairo.h>

#include <cstdint>
#include <vector>

struct Pt {
    double x = 0, y = 0;
};

class Pen {
  public:
    explicit Pen(cairo_t* cr) : cr_(cr) {}
    cairo_t* cr() const { return cr_; }

    void color(std::uint32_t rgb, double alpha = 1);
    /// A vertical gradient from `top` to `bottom` over [y0, y1].
    void verticalGradient(double y0, double y1, std::uint32_t top, std::uint32_t bottom);

    // Paths (added to the current path).
    void roundedRect(double x, double y, double w, double h, double r);
    /// Rounded on the top corners only (`top`) or the bottom ones only.
    void roundedRectSides(double x, double y, double w, double h, double r, bool top, bool bottom);
    void circle(double cx, double cy, double r);
    void polygon(const std::vector<Pt>& points);
    /// A regular polygon of `n` corners on a circle of radius r, the first at `angle` radians.
    void regular(double cx, double cy, double r, int n, double angle);

    void fill(std::uint32_t rgb, double alpha = 1);
    void fillPreserve(std::uint32_t rgb, double alpha = 1);
    void stroke(double width, std::uint32_t rgb, double alpha = 1);
    void strokePreserve(double width, std::uint32_t rgb, double alpha = 1);

    void fillRoundedRect(double x, double y, double w, double h, double r, std::uint32_t rgb);
    /// A border of `width` inside the rectangle's edge.
    void borderRoundedRect(double x, double y, double w, double h, double r, double width,
                           std::uint32_t rgb);
    void line(Pt from, Pt to, double width, std::uint32_t rgb, double alpha = 1);
    void polyline(const std::vector<Pt>& points, double width, std::uint32_t rgb);

    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void translate(double x, double y) { cairo_translate(cr_, x, y); }

  private:
    cairo_t* cr_;
};
