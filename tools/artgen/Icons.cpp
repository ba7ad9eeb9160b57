/*
 * Draws small vector pictures through Pen and direct Cairo calls: stroked icons, a football and a
 * cup in two designs. drawIcon maps a 24-unit grid onto the requested square with the Cairo
 * matrix, then passes a Grid holding pen, stroke width and colour to draw, whose switch picks the
 * shapes. drawFootball works in the caller's units under a round clip, and drawCup sets up a 12 by
 * 18 grid of its own. Save and restore bring back the caller's matrix and clip but not the current
 * path, so each shape must use up its path before the next one starts.
 */
#include "Icons.h"

#include <cmath>

#include "Palette.h"

using sheet::Icon;

namespace {

constexpr double GRID = 24;

// Paths in grid units: each helper adds to the current path or strokes at once.
struct Grid {
    Pen& pen;
    double stroke;  // in grid units
    std::uint32_t rgb;

    cairo_t* cr() const { return pen.cr(); }
    void lines(std::initializer_list<Pt> points) { pen.polyline(points, stroke, rgb); }
    void ring(double cx, double cy, double r) {
        pen.circle(cx, cy, r);
        pen.stroke(stroke, rgb);
    }
    void dot(double cx, double cy, double r) {
        pen.circle(cx, cy, r);
        pen.fill(rgb);
    }
    void outline(std::initializer_list<Pt> points) {
        pen.polygon(points);
        pen.stroke(stroke, rgb);
    }
    void box(double x, double y, double w, double h, double r) {
        pen.roundedRect(x, y, w, h, r);
        pen.stroke(stroke, rgb);
    }
    // Angles are in radians and grow clockwise on screen because y points down, so pi to 2 pi is
    // the upper half. Without the new sub-path Cairo would draw a straight line from any current
    // point to the start of the arc.
    void arc(double cx, double cy, double r, double from, double to) {
        cairo_new_sub_path(cr());
        cairo_arc(cr(), cx, cy, r, from, to);
        pen.stroke(stroke, rgb);
    }
    // The head is a ring and the shoulders the upper half of a larger circle, both placed from
    // `top`. With top 3 and scale 1 the head is centred at y 7 and ends at 10.6, and the shoulders
    // run from 12.5 down to 19.5.
    void person(double cx, double top, double scale) {
        ring(cx, top + 4 * scale, 3.6 * scale);
        arc(cx, top + 16.5 * scale, 7 * scale, M_PI, 2 * M_PI);
    }
};

// The outline visits four corners per tooth in angle order: root, tip, tip, root. A tooth has pi /
// 4 (about 0.785) radians to itself and its roots span 0.6 of them, which leaves a valley of about
// 0.185 before the next.
void gear(Grid& g) {
    cairo_t* cr = g.cr();
    cairo_new_path(cr);
    const int teeth = 8;
    for (int k = 0; k < teeth; ++k) {
        const double a = k * 2 * M_PI / teeth;
        const double points[4][2] = {
            {8.2, a - 0.30}, {11, a - 0.17}, {11, a + 0.17}, {8.2, a + 0.30}};
        for (const auto& p : points) {
            cairo_line_to(cr, 12 + p[0] * std::cos(p[1]), 12 + p[0] * std::sin(p[1]));
        }
    }
    cairo_close_path(cr);
    g.pen.circle(12, 12, 3.4);
    // The outline and the hub circle run in the same direction, so the default winding rule would
    // fill the hub too. Even-odd leaves it open, and the save and restore keep that rule from
    // reaching later fills.
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    g.pen.fill(g.rgb);
    cairo_restore(cr);
}

// Ten corners, 36 degrees apart, alternate between the two radii, starting with an outer one
// straight up at -pi / 2.
void star(Grid& g, double cx, double cy, double outer, double inner) {
    std::vector<Pt> points;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -M_PI / 2 + i * M_PI / 5;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    g.pen.polygon(points);
    g.pen.stroke(g.stroke, g.rgb);
}

// Every case returns and there is no default, so a compiler that checks enum switches can report
// an icon without a case. A value that matches no case draws nothing.
void draw(Grid& g, Icon icon) {
    switch (icon) {
        case Icon::none:
            return;
        case Icon::back:
            g.lines({{15, 4.5}, {7.5, 12}, {15, 19.5}});
            return;
        case Icon::next:
            g.lines({{9, 4.5}, {16.5, 12}, {9, 19.5}});
            return;
        case Icon::gear:
            gear(g);
            return;
        case Icon::person:
            g.person(12, 3, 1);
            return;
        case Icon::people:
            g.ring(16.5, 7, 3);
            // Only the right quarter of the rear figure's shoulders is drawn, from (16.5, 11.7) to
            // (22.3, 17.5). The front figure's shoulders end at x 14.8, so the two do not cross.
            g.arc(16.5, 17.5, 5.8, -M_PI / 2, 0);
            g.person(8.5, 4, 0.9);
            return;
        case Icon::podium:
            g.outline({{2.5, 12}, {8.5, 12}, {8.5, 21}, {2.5, 21}});
            g.outline({{8.5, 6}, {15.5, 6}, {15.5, 21}, {8.5, 21}});
            g.outline({{15.5, 15}, {21.5, 15}, {21.5, 21}, {15.5, 21}});
            return;
        case Icon::star:
            // The centre sits below 12 because a five-pointed star reaches further up than down:
            // from 12.8 it spans about 2.3 to 21.3.
            star(g, 12, 12.8, 10.5, 4.4);
            return;
        case Icon::signOut:
            g.lines({{13, 4}, {4.5, 4}, {4.5, 20}, {13, 20}});
            g.lines({{10, 12}, {21, 12}});
            g.lines({{17, 8}, {21, 12}, {17, 16}});
            return;
        case Icon::cup:
            g.outline({{6, 3.5}, {18, 3.5}, {18, 8.5}, {15, 13.5}, {9, 13.5}, {6, 8.5}});
            g.arc(6, 7, 3, M_PI / 2, 3 * M_PI / 2);
            g.arc(18, 7, 3, -M_PI / 2, M_PI / 2);
            g.lines({{12, 13.5}, {12, 18.5}});
            g.lines({{7.5, 20.5}, {16.5, 20.5}});
            return;
        case Icon::calendar:
            g.box(3.5, 5.5, 17, 15, 2.5);
            g.lines({{3.5, 10}, {20.5, 10}});
            g.lines({{8, 3}, {8, 7}});
            g.lines({{16, 3}, {16, 7}});
            for (double x : {8.0, 12.0, 16.0}) {
                g.dot(x, 13.8, 1.2);
            }
            for (double x : {8.0, 12.0}) {
                g.dot(x, 17.2, 1.2);
            }
            return;
        case Icon::stopwatch:
            g.ring(12, 13.5, 7.8);
            g.lines({{9.5, 2.8}, {14.5, 2.8}});
            g.lines({{12, 2.8}, {12, 5.5}});
            g.lines({{12, 13.5}, {15, 10.5}});
            return;
        case Icon::medal:
            g.lines({{6.5, 2.5}, {10, 10}});
            g.lines({{17.5, 2.5}, {14, 10}});
            g.ring(12, 15, 5.8);
            g.dot(12, 15, 2);
            return;
        case Icon::plus:
            g.lines({{12, 4.5}, {12, 19.5}});
            g.lines({{4.5, 12}, {19.5, 12}});
            return;
        case Icon::minus:
            g.lines({{4.5, 12}, {19.5, 12}});
            return;
        case Icon::contacts:
            g.box(5.5, 3, 14, 18, 2.5);
            g.ring(12.5, 9.5, 2.6);
            g.arc(12.5, 17.5, 4.2, M_PI, 2 * M_PI);
            for (double y : {7.0, 12.0, 17.0}) {
                g.lines({{3, y}, {6, y}});
            }
            return;
        case Icon::facebook:
            g.box(3, 3, 18, 18, 4.5);
            // The quarter circle starts at (13, 10.5), exactly where the upright begins, and ends
            // at (16, 7.5), so the two strokes read as one hook.
            g.arc(16, 10.5, 3, M_PI, 1.5 * M_PI);
            g.lines({{13, 10.5}, {13, 20.5}});
            g.lines({{10, 13.5}, {16.5, 13.5}});
            return;
        case Icon::play:
            g.pen.polygon({{8, 4.5}, {19.5, 12}, {8, 19.5}});
            // The path is kept so that the stroke can follow the same triangle; its round joins
            // soften the corners and add half a stroke width all round.
            g.pen.fillPreserve(g.rgb);
            g.pen.stroke(g.stroke, g.rgb);
            return;
        case Icon::gamepad:
            g.box(2.5, 7, 19, 11, 5.5);
            g.lines({{6, 12.5}, {10, 12.5}});
            g.lines({{8, 10.5}, {8, 14.5}});
            g.dot(15, 11.3, 1.3);
            g.dot(17.6, 13.8, 1.3);
            return;
        case Icon::pencil:
            g.outline({{15.5, 3.5}, {20.5, 8.5}, {9, 20}, {4, 20}, {4, 15}});
            g.lines({{13, 6}, {18, 11}});
            return;
        case Icon::share:
            g.ring(17, 5.5, 2.6);
            g.ring(6.5, 12, 2.6);
            g.ring(17, 18.5, 2.6);
            // The links start and end about 2.7 units from the ring centres, just beyond the 2.6
            // radius, so they meet the rings without entering them.
            g.lines({{8.8, 10.6}, {14.7, 6.9}});
            g.lines({{8.8, 13.4}, {14.7, 17.1}});
            return;
    }
}

}  // namespace

void drawIcon(Pen& pen, Icon icon, double cx, double cy, double size, std::uint32_t rgb,
              double strokeWidth) {
    // `size` must be above zero, since the stroke width is divided by k. The division cancels the
    // scaling: for size 96 and stroke 9, k is 4 and the grid stroke 2.25, which is drawn 9 wide
    // again.
    const double k = size / GRID;
    pen.save();
    // Translating before scaling keeps this offset in the caller's units.
    pen.translate(cx - size / 2, cy - size / 2);
    cairo_scale(pen.cr(), k, k);
    Grid grid{pen, strokeWidth / k, rgb};
    draw(grid, icon);
    pen.restore();
}

void drawFootball(Pen& pen, double cx, double cy, double r, std::uint32_t ink) {
    cairo_t* cr = pen.cr();
    pen.circle(cx, cy, r);
    pen.fill(palette::white);
    pen.save();
    // The fill has used up the first circle, so it is added again to become the clip. The outer
    // patches reach past the ball and rely on this clip to be cut at its edge.
    pen.circle(cx, cy, r);
    cairo_clip(cr);
    const double up = -M_PI / 2;
    const double step = 2 * M_PI / 5;
    // All measures are fractions of r, so the ball keeps its look at any size. With r 70 the seams
    // are 3.15 wide and the outer patches are centred 63 from the middle.
    const double seam = r * 0.045;
    const double centre = r * 0.27;
    const double ring = r * 0.9;
    const double outer = r * 0.27;
    auto at = [&](double radius, double angle) {
        return Pt{cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
    };
    pen.regular(cx, cy, centre, 5, up);
    pen.fill(ink);
    for (int i = 0; i < 5; ++i) {
        // Toward each corner of the middle patch lies a patch cut by the ball's edge; the
        // seams between them outline the hexagons.
        const double a = up + i * step;
        const Pt patch = at(ring, a);
        // Starting at a + pi turns the first corner toward the ball's centre. That corner lies at
        // 0.9 r - 0.27 r = 0.63 r, where the seam from the middle patch's corner at 0.27 r ends.
        pen.regular(patch.x, patch.y, outer, 5, a + M_PI);
        pen.fill(ink);
        const Pt inner{patch.x - outer * std::cos(a), patch.y - outer * std::sin(a)};
        pen.line(at(centre, a), inner, seam, ink);
        // This patch's corner toward the next one, and the next patch's corner toward this.
        const double toNext = a + M_PI + 2 * step;
        const Pt from{patch.x + outer * std::cos(toNext), patch.y + outer * std::sin(toNext)};
        const double b = a + step;
        const Pt next = at(ring, b);
        const double toThis = b + M_PI - 2 * step;
        const Pt to{next.x + outer * std::cos(toThis), next.y + outer * std::sin(toThis)};
        auto outward = [&](Pt p, double k) { return Pt{cx + (p.x - cx) * k, cy + (p.y - cy) * k}; };
        const Pt farFrom = outward(from, 1.22), farTo = outward(to, 1.22);
        pen.polyline({from, farFrom, farTo, to}, seam, ink);
        pen.line(farFrom, outward(farFrom, 1.4), seam, ink);
        pen.line(farTo, outward(farTo, 1.4), seam, ink);
    }
    pen.restore();
    // Drawn after the restore, free of the clip. The stroke covers 0.94 r to r, so the outline
    // ends exactly at the radius asked for.
    pen.circle(cx, cy, r - r * 0.03);
    pen.stroke(r * 0.06, ink);
}

void drawCup(Pen& pen, double x, double y, double w, double h, int design, bool won) {
    cairo_t* cr = pen.cr();
    pen.save();
    pen.translate(x, y);
    // The two axes scale separately, so a box that is not 2:3 stretches the cup and its strokes
    // alike.
    cairo_scale(cr, w / 12.0, h / 18.0);
    // The cup on a 12 by 18 grid: bowl, handles, stem and base.
    auto cupPath = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 2, 1);
        cairo_line_to(cr, 10, 1);
        cairo_curve_to(cr, 10, 7, 8.5, 9.5, 6.8, 10);
        cairo_line_to(cr, 6.8, 13);
        cairo_line_to(cr, 9, 14.5);
        cairo_line_to(cr, 9, 17);
        cairo_line_to(cr, 3, 17);
        cairo_line_to(cr, 3, 14.5);
        cairo_line_to(cr, 5.2, 13);
        cairo_line_to(cr, 5.2, 10);
        cairo_curve_to(cr, 3.5, 9.5, 2, 7, 2, 1);
        cairo_close_path(cr);
    };
    // Exact for horizontal thickness only: in a 24 by 18 box the line is 0.5, which comes out 1
    // unit wide across but 0.5 down.
    const double line = 12.0 / w;  // one design unit across
    auto handles = [&](std::uint32_t rgb) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 2, 3.6, 1.6, M_PI / 2, 3 * M_PI / 2);
        pen.stroke(line * 1.1, rgb);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 10, 3.6, 1.6, -M_PI / 2, M_PI / 2);
        pen.stroke(line * 1.1, rgb);
    };
    if (won) {
        // The handles go first so that the gold fill covers the parts of their rounded ends that
        // lie inside the bowl.
        handles(palette::goldDark);
        cupPath();
        pen.fillPreserve(palette::gold);
        pen.stroke(line, palette::goldDark);
        if (design == 2) {
            std::vector<Pt> points;
            for (int i = 0; i < 10; ++i) {
                const double r = i % 2 == 0 ? 2.6 : 1.1;
                const double a = -M_PI / 2 + i * M_PI / 5;
                points.push_back({6 + r * std::cos(a), 4.6 + r * std::sin(a)});
            }
            pen.polygon(points);
            pen.fill(palette::white);
        } else {
            // Any design other than 2 gets this translucent highlight instead of the star.
            pen.line({4, 2.5}, {4, 6}, line, palette::white, 0.7);
        }
    } else {
        // The design plays no part here: a cup not yet won looks the same for both.
        handles(palette::gray);
        cupPath();
        pen.stroke(line, palette::gray);
    }
    pen.restore();
}
