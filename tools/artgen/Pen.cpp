/*
 * Wraps one Cairo context, which it neither references nor destroys, so the context must outlive
 * the Pen. Shape methods add sub-paths to the context's current path; fill and stroke then paint
 * that path and clear it, while the Preserve variants keep it for a second use. Colour, line
 * width, caps and joins stay set on the context after a call.
 */
#include "Pen.h"

#include <algorithm>
#include <cmath>

void Pen::color(std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr_, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

// Only sets the source and paints nothing. The caller must follow with cairo_fill itself, because
// Pen::fill would replace the gradient with a flat colour.
void Pen::verticalGradient(double y0, double y1, std::uint32_t top, std::uint32_t bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    auto stop = [&](double at, std::uint32_t rgb) {
        cairo_pattern_add_color_stop_rgb(p, at, ((rgb >> 16) & 0xFF) / 255.0,
                                         ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    };
    stop(0, top);
    stop(1, bottom);
    cairo_set_source(cr_, p);
    // The context holds its own reference to the pattern, so this one can go.
    cairo_pattern_destroy(p);
}

void Pen::roundedRect(double x, double y, double w, double h, double r) {
    roundedRectSides(x, y, w, h, r, true, true);
}

void Pen::roundedRectSides(double x, double y, double w, double h, double r, bool top,
                           bool bottom) {
    // Limits the radius so that opposite corners cannot overlap: a 10 by 4 box asked for radius 3
    // gets 2.
    r = std::min({r, w / 2, h / 2});
    const double rt = top ? r : 0, rb = bottom ? r : 0;
    cairo_new_sub_path(cr_);
    // Cairo joins each arc to the one before with a straight line, which makes the sides. A square
    // corner is an arc of radius 0.
    cairo_arc(cr_, x + w - rt, y + rt, rt, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - rb, y + h - rb, rb, 0, M_PI / 2);
    cairo_arc(cr_, x + rb, y + h - rb, rb, M_PI / 2, M_PI);
    cairo_arc(cr_, x + rt, y + rt, rt, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Pen::circle(double cx, double cy, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr_);
}

void Pen::polygon(const std::vector<Pt>& points) {
    // With no current point, the first cairo_line_to below acts as a move.
    cairo_new_sub_path(cr_);
    for (const Pt& p : points) {
        cairo_line_to(cr_, p.x, p.y);
    }
    cairo_close_path(cr_);
}

void Pen::regular(double cx, double cy, double r, int n, double angle) {
    std::vector<Pt> points;
    for (int i = 0; i < n; ++i) {
        const double a = angle + i * 2 * M_PI / n;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(points);
}

void Pen::fill(std::uint32_t rgb, double alpha) {
    color(rgb, alpha);
    cairo_fill(cr_);
}

void Pen::fillPreserve(std::uint32_t rgb, double alpha) {
    color(rgb, alpha);
    cairo_fill_preserve(cr_);
}

void Pen::stroke(double width, std::uint32_t rgb, double alpha) {
    strokePreserve(width, rgb, alpha);
    cairo_new_path(cr_);
}

void Pen::strokePreserve(double width, std::uint32_t rgb, double alpha) {
    color(rgb, alpha);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr_);
}

void Pen::fillRoundedRect(double x, double y, double w, double h, double r, std::uint32_t rgb) {
    roundedRect(x, y, w, h, r);
    fill(rgb);
}

void Pen::borderRoundedRect(double x, double y, double w, double h, double r, double width,
                            std::uint32_t rgb) {
    // The ring between the outer shape and the shape inset by the border's width.
    cairo_save(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRect(x, y, w, h, r);
    // Reducing the radius by the width keeps the band even round the corners; the limit at 0
    // covers borders wider than the radius.
    roundedRect(x + width, y + width, w - 2 * width, h - 2 * width, std::max(0.0, r - width));
    fill(rgb);
    cairo_restore(cr_);
}

// Anything still in the current path is stroked along with the line.
void Pen::line(Pt from, Pt to, double width, std::uint32_t rgb, double alpha) {
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    stroke(width, rgb, alpha);
}

void Pen::polyline(const std::vector<Pt>& points, double width, std::uint32_t rgb) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cr_, points[i].x, points[i].y);
        } else {
            cairo_line_to(cr_, points[i].x, points[i].y);
        }
    }
    stroke(width, rgb);
}
