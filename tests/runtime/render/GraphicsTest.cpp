/*
 * Checks the vector drawing surface by its answers rather than its pixels: shapes are drawn into a
 * Graphics, then its bounds, hit tests and version counters are read back. Later tests put the
 * same drawing inside shapes and sprites on a stage to see which object a press reaches. The
 * expected numbers follow from plain geometry, with a small tolerance where curves or rotations
 * bring in rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

using namespace rt;

namespace {

void expectRectNear(const Rect& actual, const Rect& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace

TEST(Graphics, BoundsFollowWhatWasDrawnUntilCleared) {
    Graphics g;
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(g.bounds().isEmpty());
    g.beginFill(0xFF0000);
    g.drawRect(10, 20, 30, 40);
    expectRectNear(g.bounds(), {10, 20, 30, 40});
    g.drawCircle(0, 0, 5);  // the circle's exact extent, not its control points
    // The union of both shapes: x from -5 to 40 and y from -5 to 60.
    expectRectNear(g.bounds(), {-5, -5, 45, 65});
    g.endFill();
    g.lineStyle(4, 0x000000);
    g.moveTo(100, 100);
    g.lineTo(110, 100);
    // Half of the 4 pixel line lies on each side, so the drawing now reaches x 112 and y 102,
    // measured from -5.
    expectRectNear(g.bounds(), {-5, -5, 117, 107});
    g.clear();
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(g.bounds().isEmpty());
}

TEST(Graphics, CurveBoundsAreExact) {
    Graphics g;
    g.beginFill(0);
    g.moveTo(0, 0);
    // The control point at y 100 is not on the curve: halfway along, y is 2 * 0.5 * 0.5 * 100 =
    // 50.
    g.curveTo(50, 100, 100, 0);  // peak at y 50
    expectRectNear(g.bounds(), {0, 0, 100, 50});
}

TEST(Graphics, EvenOddRingLeavesItsMiddleEmpty) {
    Graphics g;
    g.beginFill(0x323A45);
    g.drawCircle(50, 50, 40);
    g.drawCircle(50, 50, 20);
    g.endFill();
    struct Case {
        Point p;
        bool hit;
    };
    // The distance from the centre decides: 30 and about 35.4 fall in the ring between 20 and 40,
    // while 0 and about 19.8 fall in the hole and 45 lies outside.
    for (const Case& c : {Case{{50, 50}, false}, Case{{50, 20}, true}, Case{{80, 50}, true},
                          Case{{50, 95}, false}, Case{{64, 64}, false}, Case{{75, 75}, true}}) {
        EXPECT_EQ(g.hitTest(c.p), c.hit) << c.p.x << "," << c.p.y;
    }
}

TEST(Graphics, RoundRectCornersAreCut) {
    Graphics g;
    g.beginFill(0);
    // The 20s are full ellipse sizes, so the corner radius is 10. The point (1, 1) is about 12.7
    // from the corner's centre (10, 10) and misses, while (10, 1) hits; a radius of 20 would cut
    // that one off too.
    g.drawRoundRect(0, 0, 100, 50, 20, 20);
    EXPECT_FALSE(g.hitTest({1, 1}));
    EXPECT_TRUE(g.hitTest({10, 1}));
    EXPECT_TRUE(g.hitTest({50, 25}));
    EXPECT_FALSE(g.hitTest({99, 49}));
    expectRectNear(g.bounds(), {0, 0, 100, 50});
    // An ellipse larger than the box is limited to round ends.
    g.clear();
    g.beginFill(0);
    g.drawRoundRect(0, 0, 100, 20, 200, 200);
    expectRectNear(g.bounds(), {0, 0, 100, 20});
    EXPECT_FALSE(g.hitTest({1, 1}));
}

TEST(Graphics, LinesAloneAreNotHit) {
    Graphics g;
    g.lineStyle(10, 0);
    g.drawRect(0, 0, 100, 100);
    EXPECT_FALSE(g.hitTest({50, 50}));
    EXPECT_FALSE(g.empty());
}

TEST(Graphics, GradientBoxSpansTheBox) {
    Matrix m = createGradientBox(200, 100, 0, 10, 20);
    // The gradient's own axis runs from -819.2 to 819.2 and has to land on the box's edges, x 10
    // and 210, at its middle height, 20 + 100 / 2 = 70.
    Point left = m.apply({-819.2, 0}), right = m.apply({819.2, 0});
    EXPECT_NEAR(left.x, 10, 1e-9);
    EXPECT_NEAR(right.x, 210, 1e-9);
    EXPECT_NEAR(left.y, 70, 1e-9);
    Matrix turned = createGradientBox(100, 100, std::numbers::pi / 2);
    Point top = turned.apply({-819.2, 0}), bottom = turned.apply({819.2, 0});
    EXPECT_NEAR(top.y, 0, 1e-9);
    EXPECT_NEAR(bottom.y, 100, 1e-9);
    EXPECT_NEAR(top.x, 50, 1e-9);
}

TEST(Graphics, ShapesAndSpritesHitByTheirDrawing) {
    auto stage = make<Stage>(200, 200);
    auto sprite = make<Sprite>();
    sprite->setPosition(100, 0);
    sprite->graphics().beginFill(0);
    sprite->graphics().drawCircle(50, 50, 50);
    auto shape = make<Shape>();
    shape->graphics().beginFill(0);
    shape->graphics().drawRect(0, 0, 50, 50);
    stage->addChild(sprite);
    stage->addChild(shape);
    EXPECT_EQ(stage->pointerTarget(150, 50), sprite.get());
    // In the sprite's coordinates this is (2, 2), inside its bounding box but about 68 from the
    // centre of a circle of radius 50, so the press falls through to the stage.
    EXPECT_EQ(stage->pointerTarget(102, 2), stage.get()) << "outside the circle";
    // A shape takes no presses itself: they go to its parent.
    EXPECT_EQ(stage->pointerTarget(10, 10), stage.get());
    EXPECT_TRUE(shape->hitTestPoint(10, 10, true));
    EXPECT_DOUBLE_EQ(sprite->width(), 100);
}

TEST(Graphics, EveryChangeMarksTheScene) {
    auto shape = make<Shape>();
    auto before = DisplayObject::sceneVersion();
    auto version = shape->graphics().version();
    shape->graphics().beginFill(0);
    shape->graphics().drawRect(0, 0, 1, 1);
    // The scene counter is shared by the whole program, so it is compared with an earlier reading
    // and not with a fixed number.
    EXPECT_GT(DisplayObject::sceneVersion(), before);
    EXPECT_NE(shape->graphics().version(), version);
}
