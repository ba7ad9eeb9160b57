/*
 * Builds one scene of fills, a gradient, a ring, a pie slice, a stroked curve, text and a clipped
 * sprite, then compares the rendered stage with a stored image at scale 1 and at scale 2. The
 * helpers draw in a fixed design of 320 by 240, and the test enlarges it through the root's scale,
 * so both pictures come from the same coordinates. Fonts have to be loaded before the scene is
 * built, since the labels size themselves to their text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "support/Golden.h"

using namespace rt;

namespace {

/// A pie slice from the centre, along the arc in quadratic segments of at most 45 degrees.
void pieSlice(Graphics& g, Point c, double r, double startDegrees, double sweepDegrees) {
    // Rounds up so that no segment exceeds 45 degrees: a sweep of 135 gives 3 segments. The sweep
    // must not be zero, because n divides it next.
    int n = int(std::ceil(std::abs(sweepDegrees) / 45));
    double step = sweepDegrees / n * std::numbers::pi / 180;
    double a = startDegrees * std::numbers::pi / 180;
    g.moveTo(c.x, c.y);
    g.lineTo(c.x + r * std::cos(a), c.y + r * std::sin(a));
    for (int i = 0; i < n; ++i) {
        // The control point lies where the tangents at both ends of the segment meet: on the
        // middle angle, r / cos(step / 2) from the centre. For r 30 and a step of 45 degrees that
        // is about 32.5.
        double mid = a + step / 2, reach = r / std::cos(step / 2);
        a += step;
        g.curveTo(c.x + reach * std::cos(mid), c.y + reach * std::sin(mid), c.x + r * std::cos(a),
                  c.y + r * std::sin(a));
    }
    g.lineTo(c.x, c.y);
}

Ref<TextField> label(const std::string& text, bool bold, bool italic, double y) {
    auto f = make<TextField>();
    TextFormat format;
    format.font = "Roboto Condensed";
    format.size = 14;
    format.color = 0x323A45;
    format.bold = bold;
    format.italic = italic;
    f->setDefaultTextFormat(format);
    f->setAutoSize(TextFieldAutoSize::LEFT);
    f->setText(text);
    f->setPosition(170, y);
    return f;
}

/// The shapes, text and clipping the screens rely on, in a 320 by 240 design.
Ref<Sprite> scene() {
    auto root = make<Sprite>();
    auto shapes = make<Shape>();
    Graphics& g = shapes->graphics();
    g.beginFill(0x55D364);
    g.drawRect(10, 10, 70, 40);
    g.beginFill(0xFF0E40, 0.6);
    // Overlaps the green rectangle from x 50 to 80 and y 30 to 50, so the picture also covers
    // blending at 0.6 alpha.
    g.drawRect(50, 30, 50, 40);
    g.endFill();
    g.beginFill(0x14B9D6);
    g.drawRoundRect(10, 80, 90, 40, 20, 20);
    // The box has the same place and size as the rectangle below, and the quarter turn makes the
    // colours run downwards.
    g.beginGradientFill(GradientType::LINEAR, {0x55D364, 0x323A45}, {1, 1}, {0, 255},
                        createGradientBox(140, 30, std::numbers::pi / 2, 10, 130));
    g.drawRect(10, 130, 140, 30);
    g.beginFill(0x323A45);
    g.drawCircle(45, 200, 30);
    // The same fill is still open, so this circle cuts a hole in the one before and leaves a ring
    // 12 wide.
    g.drawCircle(45, 200, 18);
    g.beginFill(0x55D364);
    // With y pointing down, 270 degrees is straight up and the sweep runs clockwise to 45 degrees,
    // at the lower right.
    pieSlice(g, {120, 200}, 30, 270, 135);
    g.endFill();
    g.lineStyle(2, 0xDD6633);
    g.moveTo(110, 20);
    g.curveTo(140, 0, 150, 60);
    root->addChild(shapes);

    root->addChild(label("Regular 14", false, false, 10));
    root->addChild(label("Italic 14", false, true, 32));
    root->addChild(label("Bold 14", true, false, 54));
    root->addChild(label("Bold italic 14", true, true, 76));
    auto centred = make<TextField>();
    TextFormat format;
    format.size = 12;
    format.align = TextFormatAlign::CENTER;
    centred->setDefaultTextFormat(format);
    centred->setWordWrap(true);
    centred->setMultiline(true);
    centred->setBorder(true);
    centred->setBorderColor(0x9D9D9C);
    centred->setWidth(140);
    centred->setHeight(44);
    centred->setPosition(170, 100);
    centred->setText("Wrapped and centred text in a bordered box");
    root->addChild(centred);

    auto clipped = make<Sprite>();
    clipped->setPosition(170, 160);
    clipped->graphics().beginFill(0xFF0E40);
    clipped->graphics().drawCircle(40, 40, 40);
    // The window covers x 20 to 140 and y 20 to 70. It cuts the circle, which spans 0 to 80, at
    // the left, top and bottom, and the child, which reaches x 160, at the right.
    clipped->setScrollRect(Rect{20, 20, 120, 50});
    auto inner = make<Shape>();
    inner->graphics().beginFill(0xFFFFFF, 0.8);
    inner->graphics().drawRoundRect(60, 30, 100, 30, 10);
    clipped->addChild(inner);
    root->addChild(clipped);
    return root;
}

}  // namespace

TEST(GoldenScene, MatchesAtTwoScales) {
    loadPackageFonts();
    for (int scale : {1, 2}) {
        // The stage grows with the root's scale, to 640 by 480 at scale 2, so the design fills it
        // both times.
        auto stage = make<Stage>(320 * scale, 240 * scale);
        auto root = scene();
        root->setScale(scale);
        stage->addChild(root);
        EXPECT_MATCHES_GOLDEN(*renderStage(*stage), "runtime/scene_x" + std::to_string(scale));
    }
}
