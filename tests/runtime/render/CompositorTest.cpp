/*
 * Checks that drawing only what changed gives the same pixels as drawing the whole stage. The
 * fixture builds a small display tree. The longer tests render it once so that the compositor has
 * a frame to reuse, then apply one change at a time, render again and compare the frame with a
 * full drawing. Changes pile up, so a step relies on the state left by the steps before it, and
 * inserting or reordering steps alters what later ones test. The last group of tests uses stages
 * of its own and checks exact pixels for blending, inheritance, clipping, masks and fills.
 */
#include <gtest/gtest.h>

#include <functional>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/host/HeadlessHost.h"
#include "runtime/image/Picture.h"
#include "runtime/raster/Fonts.h"
#include "runtime/render/Compositor.h"
#include "support/Golden.h"
#include "support/TempDir.h"

using namespace rt;

namespace {

// The rectangle is drawn from the local origin and the offset goes into the position, so a later
// setX or setPosition replaces x and y instead of adding to them. For example, a mask made by
// box(20.5, 9.25, ...) and then given setX(22.75) has its left edge at 22.75.
Ref<Shape> box(double x, double y, double w, double h, std::uint32_t color) {
    auto shape = make<Shape>();
    shape->setPosition(x, y);
    shape->graphics().beginFill(color);
    shape->graphics().drawRect(0, 0, w, h);
    return shape;
}

/// Index of the first pixel where two frames differ, or -1.
long firstDifference(const BitmapData& a, const BitmapData& b) {
    // Scans row by row within the size of the first frame, so the second must be at least as
    // large. In a frame 80 wide, a first difference at (9, 4) gives 4 * 80 + 9 = 329; turn the
    // index back with a division by the width.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.getPixel32(x, y) != b.getPixel32(x, y)) {
                return long(y) * a.width() + x;
            }
        }
    }
    return -1;
}

/// A named change to the scene.
struct Step {
    // Printed when a check fails, as the only hint to which step broke. The pointer is not owned,
    // so give it a string literal.
    const char* name;
    // The steps capture the test's locals by reference, so they must run before those locals go
    // out of scope.
    std::function<void()> apply;
};

// The stage's children are, from back to front, the backdrop at 0, the panel at 1, the label at 2
// and the clip at 3. Tests address them by index, so a child added here in another place shifts
// what those steps change.
class CompositorTest : public testing::Test {
  protected:
    void SetUp() override {
        loadPackageFonts();
        stage = make<Stage>(120, 90);
        back = make<BitmapData>(120, 90, false, 0xFF336699);
        stage->addChild(make<Bitmap>(back));
        panel = make<Sprite>();
        panel->setPosition(10, 10);
        panel->addChild(box(0, 0, 40, 30, 0xFF0000));
        // Overlaps the red box in panel coordinates 20 to 40 across and 10 to 30 down. The overlap
        // is what makes a change of child order visible. Together the boxes cover 10 to 70 across
        // and 10 to 50 down on the stage.
        panel->addChild(box(20, 10, 40, 30, 0x00FF00));
        stage->addChild(panel);
        label = make<TextField>();
        label->setPosition(60, 50);
        label->setText("Idle");
        stage->addChild(label);
        clip = make<Sprite>();
        clip->setPosition(70, 5);
        clip->addChild(box(0, 0, 40, 40, 0xFFFF00));
        // The rectangle's corner lands on the clip's position, so the yellow box shows only from
        // (70, 5) to (90, 25) on the stage.
        clip->setScrollRect(Rect{5, 5, 20, 20});
        stage->addChild(clip);
    }

    Ref<Stage> stage;
    Ref<BitmapData> back;
    Ref<Sprite> panel;
    Ref<TextField> label;
    Ref<Sprite> clip;
};

}  // namespace

// The result of render tells whether anything was drawn: the first call has no earlier frame and
// covers the whole stage, and a second call without a change returns false.
TEST_F(CompositorTest, AnIdleFrameDrawsNothing) {
    Compositor compositor;
    EXPECT_TRUE(compositor.render(*stage));
    EXPECT_EQ(compositor.lastDamage(), Rect(0, 0, 120, 90));
    EXPECT_FALSE(compositor.render(*stage));
    // A change off the stage is no change of the frame.
    auto offStage = box(0, 0, 10, 10, 0);
    offStage->setX(5);
    EXPECT_FALSE(compositor.render(*stage));
    panel->setX(12);
    EXPECT_TRUE(compositor.render(*stage));
    Rect damage = compositor.lastDamage();
    // The damage must take in both the old place of the panel, 10 to 70, and the new one, 12 to
    // 72. Without the old part, a strip of the panel would stay behind at its left edge.
    EXPECT_LE(damage.x, 10);
    EXPECT_GE(damage.right(), 72);
    EXPECT_LT(damage.width * damage.height, 120 * 90) << "only the moved panel is drawn again";
    // Nothing in the tree has changed since the last call, so it is the invalidation alone that
    // makes the next render draw.
    compositor.invalidate();
    EXPECT_TRUE(compositor.render(*stage));
}

// Here every step must also make render return true, so a step that changes nothing visible does
// not belong in this list.
TEST_F(CompositorTest, PartialRedrawsMatchAFullDrawing) {
    Compositor compositor;
    compositor.render(*stage);
    std::vector<Step> changes = {
        {"move", [&] { panel->setPosition(30, 40); }},
        {"alpha", [&] { panel->setAlpha(0.5); }},
        {"child alpha", [&] { panel->getChildAt(1)->setAlpha(0.25); }},
        {"reorder", [&] { panel->setChildIndex(panel->getChildAt(1), 0); }},
        {"remove", [&] { panel->removeChildAt(0); }},
        {"add", [&] { panel->addChild(box(5, 5, 10, 10, 0x0000FF)); }},
        {"hide", [&] { clip->setVisible(false); }},
        {"show", [&] { clip->setVisible(true); }},
        {"scroll",
         [&] {
             // Both windows lie wholly inside the plain yellow box, so moving the corner alone
             // would show no difference. The visible change is the height, which grows from 20 to
             // 30 rows.
             clip->setScrollRect(Rect{15, 0, 20, 30});
         }},
        {"pixels",
         [&] {
             // The pixels change without any call on a display object, so the change has to be
             // noticed through the bitmap data that the backdrop shows.
             back->fillRect({0, 0, 30, 30}, 0xFFFFFFFF);
         }},
        {"text", [&] { label->setText("Changed text"); }},
        {"rotation", [&] { panel->setRotation(20); }},
        {"drawing",
         [&] {
             // The child at 0 is the red box by now: the reorder put the green one first, and the
             // removal took that one away. The cast relies on this. There is no clear, so the
             // circle is added to the rectangle already drawn.
             auto* shape = static_cast<Shape*>(panel->getChildAt(0));
             shape->graphics().beginFill(0xFF00FF);
             shape->graphics().drawCircle(5, 5, 5);
         }},
        {"mask",
         [&] {
             auto mask = box(0, 0, 30, 30, 0);
             stage->addChild(mask);
             panel->setMask(mask);
         }},
        {"mask move", [&] { panel->mask()->setPosition(40, 40); }},
        {"stage child to front", [&] { stage->setChildIndex(stage->getChildAt(1), 3); }},
        {"tile pixels",
         [&] {
             auto tile = make<BitmapData>(4, 4, true, 0xFF00FFFF);
             auto tiled = box(0, 60, 30, 30, 0);
             tiled->graphics().clear();
             tiled->graphics().beginBitmapFill(tile);
             tiled->graphics().drawRect(0, 0, 30, 30);
             stage->addChild(tiled);
             // Draws the new shape with its first tile, so that the change of the tile's pixels is
             // all that is left for the render in the loop. Without this call, the arrival of the
             // shape would redraw the area anyway and hide a missed pixel change.
             compositor.render(*stage);
             // A 4 by 4 tile starts 8 times along each side of the 30 by 30 square, so this one
             // small change shows in 64 places.
             tile->fillRect({0, 0, 2, 2}, 0xFF000000);
         }},
        {"half-transparent rectangle",
         [&] {
             auto veil = make<Shape>();
             veil->graphics().beginFill(0x000000, 0.5);
             veil->graphics().drawRect(0, 0, 100, 70);
             // Covers 5 to 105 across and 5 to 75 down, over the panel. The next step moves the
             // panel beneath it: painting the veil again over old pixels, without first redrawing
             // what lies below, would darken them twice.
             veil->setPosition(5, 5);
             stage->addChild(veil);
         }},
        {"under a half-transparent rectangle", [&] { panel->setX(panel->x() + 3); }},
    };
    for (const auto& change : changes) {
        change.apply();
        EXPECT_TRUE(compositor.render(*stage)) << change.name;
        EXPECT_TRUE(matchesAFullDrawing(compositor.frame(), *stage)) << change.name;
    }
}

TEST_F(CompositorTest, SlidingSectionsAndOpaqueCoversMatchAFullDrawing) {
    // A section on an opaque backdrop slides by whole pixels, partly off the stage, is kept as
    // pixels while it moves, and redraws when anything inside it changes. (Its text stays on
    // the stage: text cut by the stage's edge is placed differently when drawn directly.)
    auto section = make<Sprite>();
    // The bitmap has an alpha channel but is filled with opaque pixels, so the section hides what
    // is behind it until a later step writes half-transparent pixels into it.
    auto backdrop = make<BitmapData>(80, 60, true, 0xFF224466);
    section->addChild(make<Bitmap>(backdrop));
    section->addChild(box(10, 10, 30, 20, 0xFF8800));
    auto title = make<TextField>();
    title->setText("Slide");
    title->setPosition(5, 35);
    title->setWidth(60);
    title->setHeight(20);
    section->addChild(title);
    section->setPosition(-4, 20);
    stage->addChild(section);
    Compositor compositor;
    compositor.render(*stage);
    // The moves mix whole and partial pixels. From 12 to 12.5 the place within a pixel changes,
    // while from 12.5 to 20.5 the section moves by exactly 8 pixels and keeps its half-pixel
    // offset.
    std::vector<Step> steps = {
        {"slide 1", [&] { section->setX(6); }},
        {"slide 2", [&] { section->setX(16); }},
        {"slide 3", [&] { section->setPosition(-3, 21); }},
        {"text inside", [&] { title->setText("Slid"); }},
        {"slide 4", [&] { section->setX(7); }},
        {"pixels inside",
         [&] {
             backdrop->fillRect({0, 0, 20, 20}, 0xFF000000);
         }},
        {"slide 5", [&] { section->setX(12); }},
        {"half pixel", [&] { section->setX(12.5); }},
        {"slide 6", [&] { section->setX(20.5); }},
        {"transparent backdrop",
         [&] {
             // This replaces the corner's pixels instead of blending onto them, so the section is
             // no longer opaque there and the stage behind it must show through while it slides.
             backdrop->fillRect({0, 0, 5, 5}, 0x80FFFFFF);
         }},
        {"slide 7", [&] { section->setX(30); }},
        {"faded", [&] { section->setAlpha(0.5); }},
        {"opaque cover",
         [&] {
             section->setAlpha(1);
             auto cover = make<BitmapData>(50, 40, false, 0xFF00AA00);
             auto bitmap = make<Bitmap>(cover);
             // The cover spans 5 to 55 across and 5 to 45 down. When the panel then moves from 10
             // to 14, most of it is hidden, but its right part and its lowest rows reach past the
             // cover and must still be redrawn.
             bitmap->setPosition(5, 5);
             stage->addChild(bitmap);
         }},
        {"under the cover", [&] { panel->setX(14); }},
        {"slide 8", [&] { section->setX(2); }},
        {"slide 9", [&] { section->setX(-4); }},
    };
    for (const auto& step : steps) {
        step.apply();
        compositor.render(*stage);
        EXPECT_TRUE(matchesAFullDrawing(compositor.frame(), *stage)) << step.name;
    }
}

TEST_F(CompositorTest, ASectionOnASolidRectangleSlidesUnderARectangularMask) {
    // The same with a vector backdrop, inside a container clipped by a rectangle mask.
    auto holder = make<Sprite>();
    // Shows 5 to 105 across and 5 to 75 down. The section is 70 wide, so it is cut on the left and
    // top at its start and on the right at x = 40, where it would reach 110.
    auto mask = box(5, 5, 100, 70, 0);
    stage->addChild(mask);
    holder->setMask(mask);
    auto section = make<Sprite>();
    section->graphics().beginFill(0x446622);
    section->graphics().drawRect(0, 0, 70, 50);
    // A half-transparent line inside the opaque rectangle: the section as a whole stays opaque,
    // although not every fill in it is.
    section->graphics().beginFill(0x000000, 0.5);
    section->graphics().drawRect(0, 48, 70, 1);
    section->addChild(box(10, 10, 20, 20, 0xFFFFFF));
    holder->addChild(section);
    stage->addChild(holder);
    Compositor compositor;
    compositor.render(*stage);
    std::vector<std::function<void()>> steps = {
        [&] { section->setX(10); },
        [&] { section->setX(20); },
        [&] { section->setPosition(25, 9); },
        [&] { static_cast<Shape*>(section->getChildAt(0))->setX(12); },
        [&] { section->setX(40); },
        [&] { mask->setX(8); },
        [&] { section->setX(45); },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        compositor.render(*stage);
        EXPECT_TRUE(matchesAFullDrawing(compositor.frame(), *stage)) << "step " << i;
    }
}

TEST_F(CompositorTest, ChangesInsideUnchangedSubtreesMatchAFullDrawing) {
    // Deep trees whose unchanged parts are taken over from the frame before: every kind of
    // change deep inside, and changes around them, must still reach the frame.
    auto deep = make<Sprite>();
    auto middle = make<Sprite>();
    auto leaf = box(2, 2, 12, 8, 0xAA3300);
    middle->addChild(leaf);
    middle->addChild(box(8, 6, 10, 10, 0x0033AA));
    middle->setPosition(4, 3);
    deep->addChild(middle);
    deep->setPosition(15, 5);
    stage->addChild(deep);
    // Two bitmaps show these same pixels, one deep in the tree and one directly on the stage, so
    // one fill must reach the frame in both places.
    auto pixels = make<BitmapData>(10, 10, true, 0xFF00AA88);
    auto shown = make<Bitmap>(pixels);
    shown->setPosition(44, 76);
    middle->addChild(make<Bitmap>(pixels));
    stage->addChild(shown);
    auto hidden = make<Sprite>();
    // It moves while its parent is hidden, when nothing may appear. Once the parent is shown, it
    // must stand at its new place, 22 to 32 across on the stage, and not where it was when it was
    // hidden.
    auto underHidden = box(0, 0, 10, 10, 0x884400);
    hidden->addChild(underHidden);
    hidden->setPosition(2, 60);
    hidden->setVisible(false);
    stage->addChild(hidden);
    auto mask = box(0, 0, 30, 25, 0);
    mask->setPosition(10, 0);
    stage->addChild(mask);
    Compositor compositor, another;
    compositor.render(*stage);
    std::vector<Step> steps = {
        {"leaf moves", [&] { leaf->setX(5); }},
        {"leaf redrawn",
         [&] {
             leaf->graphics().beginFill(0x00FF00);
             leaf->graphics().drawCircle(3, 3, 3);
         }},
        {"shared pixels",
         [&] {
             pixels->fillRect({0, 0, 5, 5}, 0xFF000000);
         }},
        {"another compositor draws",
         [&] {
             middle->setAlpha(0.5);
             // The second compositor draws the change before the first one has seen it. One
             // compositor's drawing must not use up the change for the other, which is why the
             // loop checks both frames after each step.
             another.render(*stage);
         }},
        {"child removed", [&] { middle->removeChildAt(1); }},
        {"parent moves", [&] { deep->setPosition(20, 8); }},
        {"masked", [&] { deep->setMask(mask); }},
        {"mask moves", [&] { mask->setX(16); }},
        {"mask redrawn",
         [&] {
             // The mask's outline changes while its position stays at (16, 0): it becomes narrower
             // but taller, so the masked tree loses columns on the right and gains rows at the
             // bottom.
             mask->graphics().clear();
             mask->graphics().beginFill(0);
             mask->graphics().drawRect(0, 0, 12, 30);
         }},
        {"unmasked", [&] { deep->setMask(nullptr); }},
        {"change under a hidden parent", [&] { underHidden->setX(20); }},
        {"hidden parent shown", [&] { hidden->setVisible(true); }},
        {"leaf moves again", [&] { leaf->setY(0); }},
        {"font alias",
         [&] {
             Fonts::addAlias("Compositor test", TextDefaults::FONT, false, false);
             // Moves the leaf in the same step, so that there is also a change in the tree to draw
             // after the alias is registered.
             leaf->setY(1);
         }},
        {"subtree moved to another parent", [&] { hidden->addChild(middle); }},
    };
    for (const auto& step : steps) {
        step.apply();
        compositor.render(*stage);
        EXPECT_TRUE(matchesAFullDrawing(compositor.frame(), *stage)) << step.name;
        another.render(*stage);
        EXPECT_TRUE(matchesAFullDrawing(another.frame(), *stage)) << step.name << " (another)";
    }
}

TEST_F(CompositorTest, AStillSectionUnderAMovingPictureMatchesAFullDrawing) {
    // A section that stays as it is while a picture moves over it is drawn from kept pixels;
    // changes inside it, and the section moving, must still show.
    auto section = make<Sprite>();
    section->addChild(make<Bitmap>(make<BitmapData>(100, 70, false, 0xFF446688)));
    auto title = make<TextField>();
    title->setText("Still");
    title->setPosition(10, 30);
    title->setWidth(60);
    title->setHeight(20);
    section->addChild(title);
    section->addChild(box(60, 5, 20, 20, 0xCC8800));
    section->setPosition(8, 10);
    stage->addChild(section);
    auto icon = make<Bitmap>(make<BitmapData>(12, 12, true, 0xFFE04040));
    stage->addChild(icon);
    Compositor compositor;
    compositor.render(*stage);
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < 4; ++i) {
        // The counter is captured by value because the step runs after this loop has ended. The
        // icon goes to 10, 16, 22 and 28 and covers rows 32 to 44, so it crosses the top of the
        // title, which begins at row 40.
        steps.push_back([&, i] { icon->setPosition(10 + 6 * i, 32); });
    }
    steps.push_back([&] { title->setText("Moved"); });
    // Several moves of the icon alone follow the text change, so pixels kept from before the
    // change would show the old text here.
    steps.push_back([&] { icon->setX(40); });
    steps.push_back([&] { icon->setX(46); });
    steps.push_back([&] { icon->setX(52); });
    steps.push_back([&] { section->setX(4); });
    steps.push_back([&] { icon->setX(20); });
    steps.push_back([&] { static_cast<Shape*>(section->getChildAt(2))->setAlpha(0.5); });
    steps.push_back([&] { icon->setX(26); });
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        compositor.render(*stage);
        EXPECT_TRUE(matchesAFullDrawing(compositor.frame(), *stage)) << "step " << i;
    }
}

TEST_F(CompositorTest, AScaledScreenMovingByWholePixelsMatchesAFullDrawing) {
    // A screen drawn at another scale than its pixels (transparent, half-transparent and
    // opaque art, smoothed, and text) is drawn once and copied while it keeps its scale and
    // moves by whole pixels; every change to it, its scale or its place within a pixel must
    // still show.
    auto art = make<BitmapData>(64, 48, true, 0);
    art->fillRect({4, 4, 30, 20}, 0xFFCC3300);
    // The fill replaces what is there, so where the two rectangles overlap, from (20, 14) to (34,
    // 24), the art becomes half-transparent blue and the red is gone.
    art->fillRect({20, 14, 30, 20}, 0x8033AAFF);
    art->fillRect({40, 30, 3, 3}, 0x20FFFFFF);
    auto screen = make<Sprite>();
    auto picture = make<Bitmap>(art, true);
    screen->addChild(picture);
    auto title = make<TextField>();
    title->setText("Scaled");
    title->setPosition(6, 26);
    title->setWidth(50);
    title->setHeight(18);
    screen->addChild(title);
    // Enlarges the 64 by 48 art to 72 by 54 pixels, so the drawn pixels no longer match the art's
    // own one to one.
    screen->setScale(1.125);
    screen->setPosition(3, 7);
    stage->addChild(screen);
    Compositor compositor;
    compositor.render(*stage);
    std::vector<Step> steps = {
        {"slide 1", [&] { screen->setX(9); }},
        {"slide 2", [&] { screen->setX(21); }},
        {"slide 3", [&] { screen->setPosition(-5, 8); }},
        {"text over it", [&] { label->setPosition(10, 20); }},
        {"text changes", [&] { label->setText("Busy"); }},
        {"pixels inside",
         [&] {
             art->fillRect({0, 0, 8, 8}, 0xFF00FF00);
         }},
        {"slide 4", [&] { screen->setX(4); }},
        {"slide 5", [&] { screen->setX(11); }},
        {"half pixel", [&] { screen->setX(11.5); }},
        {"slide 6", [&] { screen->setX(20.5); }},
        {"slide 7", [&] { screen->setX(30.5); }},
        {"another scale", [&] { screen->setScale(0.75); }},
        {"slide 8", [&] { screen->setX(31.5); }},
        {"slide 9", [&] { screen->setX(40.5); }},
        {"faded", [&] { picture->setAlpha(0.5); }},
        {"slide 10", [&] { screen->setX(42.5); }},
        {"clipped",
         [&] {
             // At the scale of 0.75 in force here, the clip measures 30 by 22.5 pixels, and with
             // the screen at y = 8 its lower edge falls in the middle of a pixel row.
             screen->setScrollRect(Rect{0, 0, 40, 30});
         }},
        {"slide 11", [&] { screen->setX(44.5); }},
        {"unclipped", [&] { screen->setScrollRect(std::nullopt); }},
        {"opaque again", [&] { picture->setAlpha(1); }},
        {"slide 12", [&] { screen->setX(50.5); }},
        {"slide 13", [&] { screen->setX(60.5); }},
    };
    // The scales of the screens the game is played on, shrunk and enlarged.
    for (double scale : {1.6875, 2.0 + 2.0 / 15, 0.5625}) {
        // Each scale starts from x = -20, partly off the stage. The slides that follow move by 7,
        // 11 and 9 whole pixels, so the scale and the place within a pixel stay the same between
        // them.
        steps.push_back(
            {"scale", [&, scale] { screen->setPosition(-20, 2), screen->setScale(scale); }});
        steps.push_back({"scaled slide 1", [&] { screen->setX(-13); }});
        steps.push_back({"scaled slide 2", [&] { screen->setX(-2); }});
        steps.push_back({"scaled slide 3", [&] { screen->setX(7); }});
    }
    // Clipped to whole pixels, then faded as a whole.
    steps.push_back({"clip of whole pixels", [&] {
                         screen->setScale(1.125);
                         screen->setPosition(4, 6);
                         // At a scale of 1.125 this clip is exactly 36 by 18 pixels, from (4, 6)
                         // to (40, 24), so no edge cuts through a pixel.
                         screen->setScrollRect(Rect{8, 8, 32, 16});
                     }});
    steps.push_back({"clipped slide 1", [&] { screen->setX(10); }});
    steps.push_back({"clipped slide 2", [&] { screen->setX(17); }});
    // Fades the whole screen, picture and title together, where the earlier fade touched the
    // picture only.
    steps.push_back({"faded screen", [&] { screen->setAlpha(0.5); }});
    steps.push_back({"faded slide 1", [&] { screen->setX(23); }});
    steps.push_back({"faded slide 2", [&] { screen->setX(29); }});
    // Under a rectangle mask whose edges lie inside pixels.
    auto mask = box(20.5, 9.25, 40, 30.5, 0);
    steps.push_back({"masked", [&] {
                         // Takes back the fade and the clip of the steps before, so that the mask
                         // alone limits the screen.
                         screen->setAlpha(1);
                         screen->setScrollRect(std::nullopt);
                         stage->addChild(mask);
                         screen->setMask(mask);
                     }});
    steps.push_back({"masked slide 1", [&] { screen->setX(24); }});
    steps.push_back({"masked slide 2", [&] { screen->setX(31); }});
    steps.push_back({"mask moves", [&] { mask->setX(22.75); }});
    steps.push_back({"masked slide 3", [&] { screen->setX(35); }});
    for (const auto& step : steps) {
        step.apply();
        compositor.render(*stage);
        EXPECT_TRUE(matchesAFullDrawing(compositor.frame(), *stage)) << step.name;
    }
}

TEST(Compositing, PicturesOnWholePixelsBlendExactlyAsDrawnThroughCairo) {
    // The compositor copies and blends such pictures itself; every alpha and colour must come
    // out as Cairo makes them.
    auto art = make<BitmapData>(64, 64, true, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint32_t alpha = std::uint32_t(x * 4 + y) & 0xFF;
            // Gives neighbouring pixels different alpha and colour. At (2, 1) the alpha is 9 and
            // the colour is 85 * 0x010307 = 0x560153, so the pixel written is 0x09560153.
            art->setPixel32(x, y, alpha << 24 | std::uint32_t(x * 37 + y * 11) * 0x010307u);
        }
    }
    auto back = make<BitmapData>(80, 70, false, 0xFF000000);
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 80; ++x) {
            // The high byte is set by the OR whatever the product is, so the backdrop stays
            // opaque.
            back->setPixel32(x, y, 0xFF000000u | std::uint32_t(x * 3 + y * 5) * 0x030201u);
        }
    }
    auto stage = make<Stage>(80, 70);
    stage->addChild(make<Bitmap>(back));
    auto picture = make<Bitmap>(art);
    picture->setPosition(9, 4);
    stage->addChild(picture);
    Compositor compositor;
    compositor.render(*stage);
    auto expected = back->clone();
    // Draws onto a copy, which leaves the stage's own backdrop as it was, and moves the art by the
    // same (9, 4) as the bitmap's position. The comparison below allows no rounding difference at
    // all.
    expected->draw(*art, Matrix{1, 0, 0, 1, 9, 4});
    EXPECT_EQ(firstDifference(compositor.frame(), *expected), -1);
}

TEST(Compositing, TheHeadlessHostTakesScreenshots) {
    HeadlessHost host(30, 20);
    host.stage().addChild(box(10, 5, 10, 10, 0x14B9D6));
    test_support::TempDir dir("zq-screenshot");
    std::string path = (dir / "shot.png").string();
    // Stops the test on failure, since the steps below need the file. The box covers 10 to 20
    // across and 5 to 15 down, so (15, 10) lies in it and (5, 10) shows the white stage.
    ASSERT_TRUE(host.screenshot(path));
    auto shot = Picture::load(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 30);
    EXPECT_EQ(shot->getPixel32(15, 10), 0xFF14B9D6u);
    EXPECT_EQ(shot->getPixel32(5, 10), 0xFFFFFFFFu);
    // A path that cannot be written must give false, not an exception.
    EXPECT_FALSE(host.screenshot("/no/such/folder/shot.png"));
}

TEST(Compositing, AlphaScaleAndPositionInherit) {
    auto stage = make<Stage>(40, 40);
    auto outer = make<Sprite>();
    outer->setPosition(10, 10);
    outer->setScale(2);
    outer->setAlpha(0.5);
    auto inner = make<Sprite>();
    inner->setPosition(2, 2);
    inner->addChild(box(0, 0, 5, 5, 0x000000));
    outer->addChild(inner);
    stage->addChild(outer);
    auto frame = renderStage(*stage);
    // Inner box: stage (14, 14) to (24, 24), black at half alpha over white.
    EXPECT_NEAR(int(frame->getPixel32(15, 15) & 0xFF), 0x80, 2);
    // The edges come from 10 + 2 * 2 = 14 and 14 + 2 * 5 = 24. The right edge is exclusive, so
    // column 23 is still in the box while 13 and 24 must be pure white.
    EXPECT_EQ(frame->getPixel32(13, 15), 0xFFFFFFFFu);
    EXPECT_EQ(frame->getPixel32(24, 20), 0xFFFFFFFFu);
    EXPECT_NEAR(int(frame->getPixel32(23, 23) & 0xFF), 0x80, 2);
}

TEST(Compositing, OverlapsInAFadedContainerAreNotDoubled) {
    auto stage = make<Stage>(20, 10);
    auto group = make<Sprite>();
    group->setAlpha(0.5);
    group->addChild(box(0, 0, 10, 10, 0x000000));
    group->addChild(box(5, 0, 10, 10, 0x000000));
    stage->addChild(group);
    auto frame = renderStage(*stage);
    // Column 2 lies under one box and column 7 under both. Fading the boxes one by one would give
    // about 128 and 64; fading the finished group gives the same grey in both.
    EXPECT_EQ(frame->getPixel32(2, 5), frame->getPixel32(7, 5));
}

TEST(Compositing, ScrollRectClipsAndShiftsAndMaskLimits) {
    auto stage = make<Stage>(60, 60);
    auto view = make<Sprite>();
    view->setPosition(10, 10);
    view->addChild(box(0, 0, 10, 40, 0xFF0000));
    view->addChild(box(10, 0, 30, 40, 0x0000FF));
    view->setScrollRect(Rect{10, 0, 20, 20});  // shows x 10 to 30: blue only
    stage->addChild(view);
    auto masked = make<Sprite>();
    masked->addChild(box(0, 40, 60, 20, 0x00FF00));
    auto mask = box(20, 45, 10, 10, 0);
    stage->addChild(masked);
    stage->addChild(mask);
    masked->setMask(mask);
    auto frame = renderStage(*stage);
    EXPECT_EQ(frame->getPixel32(11, 11), 0xFF0000FFu);
    EXPECT_EQ(frame->getPixel32(29, 29), 0xFF0000FFu);
    EXPECT_EQ(frame->getPixel32(30, 15), 0xFFFFFFFFu);
    EXPECT_EQ(frame->getPixel32(15, 31), 0xFFFFFFFFu);
    EXPECT_EQ(frame->getPixel32(25, 50), 0xFF00FF00u);
    EXPECT_EQ(frame->getPixel32(15, 50), 0xFFFFFFFFu) << "outside the mask";
    EXPECT_EQ(frame->getPixel32(22, 46), 0xFF00FF00u) << "the mask itself is not drawn";
    // Hits follow the clip too.
    EXPECT_FALSE(view->hitTestPoint(35, 15, true));
}

TEST(Compositing, BitmapAndGradientFills) {
    auto stage = make<Stage>(40, 20);
    auto tile = make<BitmapData>(2, 2, true, 0xFF000000);
    // With the next line this makes a checkerboard: black where x + y is even, white where it is
    // odd. So (4, 4) is black, while (5, 4) and (8, 9) are white.
    tile->setPixel32(1, 0, 0xFFFFFFFF);
    tile->setPixel32(0, 1, 0xFFFFFFFF);
    auto tiled = make<Shape>();
    tiled->graphics().beginBitmapFill(tile);
    tiled->graphics().drawRect(0, 0, 10, 10);
    auto gradient = make<Shape>();
    gradient->setX(20);
    gradient->graphics().beginGradientFill(GradientType::LINEAR, {0xFF0000, 0x0000FF}, {1, 1},
                                           {0, 255}, createGradientBox(20, 20));
    gradient->graphics().drawRect(0, 0, 20, 20);
    stage->addChild(tiled);
    stage->addChild(gradient);
    auto frame = renderStage(*stage);
    EXPECT_EQ(frame->getPixel32(4, 4), 0xFF000000u);
    EXPECT_EQ(frame->getPixel32(5, 4), 0xFFFFFFFFu);
    EXPECT_EQ(frame->getPixel32(8, 9), 0xFFFFFFFFu);
    // Samples the first and last columns of the gradient. Their centres lie half a pixel inside
    // the ends, so each still holds about 2.5 percent of the other colour, and the checks use
    // limits instead of exact values.
    std::uint32_t left = frame->getPixel32(20, 10), right = frame->getPixel32(39, 10);
    EXPECT_GT(left >> 16 & 0xFF, 0xF0u);
    EXPECT_LT(left & 0xFF, 0x10u);
    EXPECT_GT(right & 0xFF, 0xF0u);
    std::uint32_t middle = frame->getPixel32(30, 10);
    EXPECT_NEAR(int(middle >> 16 & 0xFF), 0x80, 12);
}
