/*
 * Checks the arithmetic of PointM, which takes design units and stores device units, and the
 * sizing of Box. The fixture starts a 640 by 960 host, where one design unit is two device units,
 * so most expected values are twice the arguments. Box is tested with the same host but keeps its
 * sizes as given, without the factor.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "framework/Box.h"
#include "framework/Device.h"
#include "framework/PointM.h"

namespace {

// A sprite-sheet region as layouts pass it: a plain width and height in design units.
struct Region {
    double width;
    double height;
};

class PointMTest : public FrameworkTest {
  protected:
    void SetUp() override { startHost(640, 960); }  // f 2, ratio 1: 320 by 480 design units
};

void expectBounds(const rt::DisplayObject& object, double w, double h) {
    // Measured in the object's own coordinates, so a scale set on the object does not change the
    // result.
    rt::Rect bounds = object.getBounds(&object);
    EXPECT_NEAR(bounds.x, 0, 1e-9);
    EXPECT_NEAR(bounds.y, 0, 1e-9);
    EXPECT_NEAR(bounds.width, w, 1e-9);
    EXPECT_NEAR(bounds.height, h, 1e-9);
}

void expectRect(const PointM& p, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
    EXPECT_DOUBLE_EQ(p.width, w);
    EXPECT_DOUBLE_EQ(p.height, h);
}

TEST_F(PointMTest, ConstructionTakesDesignUnitsUnlessTheFactorIsOff) {
    PointM scaled(10, 20, 30, 40);
    expectRect(scaled, 20, 40, 60, 80);
    EXPECT_EQ(scaled.ox, 20);
    EXPECT_EQ(scaled.oy, 40);
    // With the factor off the values are taken as device units and stay 10, 20, 30, 40.
    expectRect(PointM(10, 20, 30, 40, Device::NO_FACTOR), 10, 20, 30, 40);
    expectRect(PointM(10.9, -2.7, 0, 0), 20, -4, 0, 0);  // cut toward zero first
}

TEST_F(PointMTest, SetRMakesSquaresAndKeepsNegativeHeights) {
    PointM p;
    p.setR(60);
    EXPECT_EQ(p.w(), 120);
    EXPECT_EQ(p.h(), 120);
    // A second argument replaces the square's height and is scaled like the first, so -1 is kept
    // as -2 and not clamped to zero.
    p.setR(340, -1);
    EXPECT_EQ(p.w(), 680);
    EXPECT_EQ(p.h(), -2);
}

TEST_F(PointMTest, CopiesCutToIntegersAndPositFromTheirOrigin) {
    PointM p;
    p.x = 12.5;
    PointM copy = p.cp();
    EXPECT_DOUBLE_EQ(copy.x, 12);
    EXPECT_EQ(copy.ox, 12);
    PointM offset(0, 0, 0, 0, Device::NO_FACTOR);
    offset.x = 3;
    offset.y = 4;
    // The offset is multiplied and added to the origin, not to the current place: x is 12 + 3 * 2
    // = 18 and y is 0 + 4 * 1 = 4. A null offset leaves the point alone.
    copy.posit(offset, 2, 1);
    EXPECT_DOUBLE_EQ(copy.x, 18);
    EXPECT_DOUBLE_EQ(copy.y, 4);
    copy.posit(nullptr);
    EXPECT_DOUBLE_EQ(copy.x, 18);
}

TEST_F(PointMTest, CentringUsesTheStageWidthForWidthsUnderOne) {
    PointM p;
    p.centerX(Region{295, 10});
    // The region is 590 device units wide, so x is (640 - 590) / 2 = 25. With a width of 200
    // design units below, it is (400 - 200) / 2 = 100.
    EXPECT_DOUBLE_EQ(p.x, 25);
    p.centerX(Region{295, 10}, 0.5);
    EXPECT_DOUBLE_EQ(p.x, 25);
    p.centerX(Region{100, 10}, 200);
    EXPECT_DOUBLE_EQ(p.x, 100);
    p.centerY(Region{10, 80});
    EXPECT_DOUBLE_EQ(p.y, 400);
}

TEST_F(PointMTest, AlignBottomIgnoresItsArgument) {
    PointM p(0, 0, 10, 30);
    p.alignBottom();
    double none = p.y;
    p.y = 0;
    p.alignBottom(Region{999, 999});
    EXPECT_DOUBLE_EQ(p.y, none);
    EXPECT_DOUBLE_EQ(none, 960 - 60);
}

TEST_F(PointMTest, ArithmeticAndAlignment) {
    PointM p(10, 10, 100, 50);
    p.add(1, 2, 3, 4).sub(0, 1);
    // x goes 20, 22, 22 and y goes 20, 24, 22: both calls scale their arguments and return the
    // point, so they can be chained.
    expectRect(p, 22, 22, 206, 108);
    p.alignRight(Region{50, 0});
    EXPECT_DOUBLE_EQ(p.x, 206 - 100);
    p.setRect(Region{12.5, 7.25});
    EXPECT_DOUBLE_EQ(p.width, 25);
    EXPECT_DOUBLE_EQ(p.height, 14.5);
    rt::Rect design = p.clean();
    EXPECT_DOUBLE_EQ(design.width, 12.5);
    p.def(-1, 5);
    // -1 leaves a coordinate as it was, so x keeps 106, while y becomes 5 * 2 = 10.
    EXPECT_DOUBLE_EQ(p.x, 106);
    EXPECT_DOUBLE_EQ(p.y, 10);
}

TEST_F(PointMTest, BoxesKeepTheSizeSetAndRedrawAtIt) {
    auto box = rt::make<Box>(100, 20, 0x55D364, 1, 8);
    expectBounds(*box, 100, 20);
    box->setWidth(0);
    EXPECT_EQ(box->width(), 0);
    EXPECT_TRUE(box->getBounds(box.get()).isEmpty());
    box->setWidth(250.5);
    EXPECT_EQ(box->width(), 250.5);
    expectBounds(*box, 250.5, 20);
    box->setScaleX(2);
    EXPECT_EQ(box->width(), 250.5);  // the size set, not the drawn bounds
    box->gradientFill(0x000000, 0xFFFFFF, {1, 0.5}, 90);
    box->setHeight(40);
    const auto& parts = box->graphics().parts();
    // A single part shows that the redraw clears the old shape first, and its kind shows that the
    // gradient outlives the change of height.
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_TRUE(parts[0].fill);
    EXPECT_EQ(parts[0].fill->kind, rt::FillStyle::Kind::GRADIENT);
    expectBounds(*box, 250.5, 40);
}

}  // namespace
