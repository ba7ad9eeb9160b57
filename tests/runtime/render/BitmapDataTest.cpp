/*
 * Pins down BitmapData pixel by pixel: construction, single pixel access, fills, copies, drawing
 * through a matrix and clip, cloning and locking. The tests change small images and read them back
 * through getPixel32 as 0xAARRGGBB; blended results go through distance with a tolerance of one
 * per channel, since rounding may differ. The last two tests put the image in a Bitmap on a Stage
 * and read the Compositor's frame, because a lock holds back what is shown and not what the image
 * itself holds.
 */
#include <gtest/gtest.h>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/render/Compositor.h"

using namespace rt;

namespace {

/// Largest channel difference between two pixels.
int distance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    // Shifts 0, 8, 16 and 24 take blue, green, red and alpha in turn. 0xFF80007F against
    // 0xFF7F0080 gives 1, the largest difference, and not the sum 2.
    for (int shift = 0; shift < 32; shift += 8) {
        // The channels become int before the subtraction, as unsigned values would wrap below
        // zero.
        worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    }
    return worst;
}

}  // namespace

TEST(BitmapData, NewImagesTakeTheirFillAsStoredOrOpaque) {
    struct Case {
        bool transparent;
        std::uint32_t fill;
        std::uint32_t pixel;
    };
    // In a transparent image 0xFFFFFF has alpha 0 and reads back as 0. In an opaque one the alpha
    // byte is forced to FF, so 0x00123456 reads back as 0xFF123456.
    for (const Case& c : {Case{true, 0xFFFFFFFF, 0xFFFFFFFF}, Case{true, 0xFFFFFF, 0x00000000},
                          Case{true, 0x80FF0000, 0x80FF0000}, Case{false, 0xFFFFFF, 0xFFFFFFFF},
                          Case{false, 0x00123456, 0xFF123456}}) {
        auto image = make<BitmapData>(3, 2, c.transparent, c.fill);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(image->getPixel32(x, y), c.pixel) << std::hex << c.fill;
            }
        }
    }
    auto defaults = make<BitmapData>(1, 1);
    EXPECT_TRUE(defaults->transparent());
    EXPECT_EQ(defaults->getPixel32(0, 0), 0xFFFFFFFFu);
}

TEST(BitmapData, ATransparentImageIsClearInMemoryAnImageHadBefore) {
    // A transparent black image is not filled: its new surface must come cleared.
    for (int size : {8, 300}) {
        // The image is dropped at the end of this statement, so the next one of the same size may
        // get its memory, still full of white pixels.
        make<BitmapData>(size, size, true, 0xFFFFFFFF);
        auto image = make<BitmapData>(size, size, true, 0);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                ASSERT_EQ(image->getPixel32(x, y), 0u) << size << " at " << x << "," << y;
            }
        }
    }
}

TEST(BitmapData, PixelsReadBackAsWrittenAndOutsideReadsZero) {
    auto image = make<BitmapData>(4, 4, true, 0);
    for (std::uint32_t value : {0xFF123456u, 0x80FF8000u, 0x40FFFFFFu, 0xFF000000u}) {
        image->setPixel32(1, 2, value);
        EXPECT_EQ(image->getPixel32(1, 2), value) << std::hex << value;
    }
    // Colour under alpha 0 is not kept: a fully transparent pixel reads 0.
    image->setPixel32(1, 2, 0x00ABCDEF);
    EXPECT_EQ(image->getPixel32(1, 2), 0u);
    // Columns run from 0 to 3, so -1 and 4 are just outside on either side: writes there are
    // ignored and reads give 0 instead of failing.
    image->setPixel32(-1, 0, 0xFFFFFFFF);
    image->setPixel32(4, 0, 0xFFFFFFFF);
    EXPECT_EQ(image->getPixel32(-1, 0), 0u);
    EXPECT_EQ(image->getPixel32(0, 4), 0u);
    EXPECT_EQ(image->getPixel(0, 0), 0u);
    image->setPixel32(0, 0, 0xFF112233);
    // getPixel leaves out the alpha byte that getPixel32 returns.
    EXPECT_EQ(image->getPixel(0, 0), 0x112233u);
}

TEST(BitmapData, FillRectReplacesInsideOnlyAndClipsToTheImage) {
    auto image = make<BitmapData>(5, 5, true, 0xFF0000FF);
    // The rectangle is x, y, width, height, so this covers columns 1 and 2 and rows 1 to 3. The
    // next one would reach 13 but is cut to columns and rows 3 and 4, so the two fills do not
    // overlap.
    image->fillRect({1, 1, 2, 3}, 0x8000FF00);
    image->fillRect({3, 3, 10, 10}, 0xFFFFFF);  // transparent "white" clears
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            std::uint32_t expected = 0xFF0000FF;
            if (x >= 1 && x < 3 && y >= 1 && y < 4) {
                expected = 0x8000FF00;
            }
            if (x >= 3 && y >= 3) {
                expected = 0;
            }
            EXPECT_EQ(image->getPixel32(x, y), expected) << x << "," << y;
        }
    }
}

TEST(BitmapData, CopyPixelsReplacesAlphaExactly) {
    auto target = make<BitmapData>(4, 4, true, 0xFFFF0000);
    auto source = make<BitmapData>(4, 4, true, 0);
    source->setPixel32(1, 1, 0x8000FF00);
    // Source (0, 0) lands on (2, 2) and source (1, 1) on (3, 3), so one clear and one half
    // transparent pixel replace opaque red.
    target->copyPixels(*source, {0, 0, 2, 2}, {2, 2});
    EXPECT_EQ(target->getPixel32(2, 2), 0u) << "transparent source pixels replace, not blend";
    EXPECT_EQ(target->getPixel32(3, 3), 0x8000FF00u);
    EXPECT_EQ(target->getPixel32(1, 1), 0xFFFF0000u);

    // Off the edges: only the overlapping part is copied.
    auto edge = make<BitmapData>(3, 3, true, 0);
    auto full = make<BitmapData>(3, 3, true, 0xFF00FF00);
    // Source rows -1, 0 and 1 would land on rows 1, 2 and 3. The first is outside the source and
    // the last outside the target, which leaves only row 0 to copy.
    edge->copyPixels(*full, {-1, -1, 3, 3}, {-1, 1});  // source (x, y) lands on (x, y + 2)
    EXPECT_EQ(edge->getPixel32(0, 1), 0u) << "from source (0, -1), outside it";
    EXPECT_EQ(edge->getPixel32(0, 2), 0xFF00FF00u);
    EXPECT_EQ(edge->getPixel32(1, 2), 0xFF00FF00u);
    EXPECT_EQ(edge->getPixel32(2, 2), 0u) << "beyond the rectangle's width";

    // An opaque target stays opaque.
    auto opaque = make<BitmapData>(2, 1, false, 0xFF000000);
    // Row 0 of the source is clear, and an opaque target stores that as black with full alpha.
    opaque->copyPixels(*source, {0, 0, 2, 1}, {0, 0});
    EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF000000u);
}

TEST(BitmapData, CopyPixelsWithinOneImageReadsTheOriginal) {
    auto image = make<BitmapData>(4, 1, true, 0);
    for (int x = 0; x < 4; ++x) {
        image->setPixel32(x, 0, 0xFF000000u | std::uint32_t(x + 1));
    }
    // The pixels 1, 2, 3, 4 must become 1, 1, 2, 3. Copying in place from left to right would read
    // pixels it had just written and give 1, 1, 1, 1.
    image->copyPixels(*image, {0, 0, 3, 1}, {1, 0});
    EXPECT_EQ(image->getPixel32(0, 0), 0xFF000001u);
    EXPECT_EQ(image->getPixel32(1, 0), 0xFF000001u);
    EXPECT_EQ(image->getPixel32(2, 0), 0xFF000002u);
    EXPECT_EQ(image->getPixel32(3, 0), 0xFF000003u);
}

TEST(BitmapData, DrawBlendsOverWithinTheClip) {
    auto target = make<BitmapData>(4, 4, true, 0xFF0000FF);
    auto source = make<BitmapData>(2, 2, true, 0x80FF0000);
    source->setPixel32(1, 1, 0);
    // The matrix only shifts by (1, 1), so the source covers columns 1 and 2, and the clip keeps
    // column 1. Alpha 0x80 is about 0.502, so red over blue gives red 0x80 and blue 0x7F.
    target->draw(*source, Matrix{1, 0, 0, 1, 1, 1}, Rect{0, 0, 2, 4});
    EXPECT_LE(distance(target->getPixel32(1, 1), 0xFF80007F), 1);
    EXPECT_EQ(target->getPixel32(2, 1), 0xFF0000FFu) << "outside the clip";
    EXPECT_EQ(target->getPixel32(0, 0), 0xFF0000FFu) << "outside the source";

    target->draw(*source, Matrix{1, 0, 0, 1, 2, 2});
    EXPECT_LE(distance(target->getPixel32(2, 2), 0xFF80007F), 1);
    EXPECT_EQ(target->getPixel32(3, 3), 0xFF0000FFu) << "transparent pixels leave it";

    auto faded = make<BitmapData>(1, 1, true, 0);
    // Half of alpha 255 is 127.5, which may round either way; the tolerance of one allows both.
    faded->draw(*make<BitmapData>(1, 1, true, 0xFFFFFFFF), {}, std::nullopt, false, 0.5);
    EXPECT_LE(distance(faded->getPixel32(0, 0), 0x80FFFFFF), 1);
}

TEST(BitmapData, DrawScalesWithNearestOrSmoothSampling) {
    auto source = make<BitmapData>(2, 1, true, 0xFF000000);
    source->setPixel32(1, 0, 0xFFFFFFFF);
    auto nearest = make<BitmapData>(8, 1, true, 0);
    // Each source pixel becomes four wide, so the edge between black and white falls exactly
    // between columns 3 and 4.
    nearest->draw(*source, Matrix{4, 0, 0, 1, 0, 0});
    EXPECT_EQ(nearest->getPixel32(3, 0), 0xFF000000u);
    EXPECT_EQ(nearest->getPixel32(4, 0), 0xFFFFFFFFu);
    auto smooth = make<BitmapData>(8, 1, true, 0);
    smooth->draw(*source, Matrix{4, 0, 0, 1, 0, 0}, std::nullopt, true);
    // The centre of column 4 maps to 4.5 / 4 = 1.125, between the source centres 0.5 and 1.5.
    // Linear blending would give about 0x9F; the wide limits only demand a real mixture.
    std::uint32_t mid = smooth->getPixel32(4, 0) & 0xFF;
    EXPECT_GT(mid, 0x20u);
    EXPECT_LT(mid, 0xE0u);
}

TEST(BitmapData, DrawsADisplayObjectInItsOwnCoordinates) {
    auto shape = make<Shape>();
    shape->setPosition(50, 50);
    shape->setScale(3);
    shape->graphics().beginFill(0x00FF00);
    shape->graphics().drawRect(1, 1, 2, 2);
    auto target = make<BitmapData>(6, 6, true, 0);
    // The shape's own position and scale must not count: its rectangle stays at (1, 1) to (3, 3)
    // and the matrix moves it to columns 2 and 3.
    target->draw(*shape, Matrix{1, 0, 0, 1, 1, 0});
    EXPECT_EQ(target->getPixel32(2, 1), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(3, 2), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(4, 1), 0u);
    EXPECT_EQ(target->getPixel32(1, 1), 0u);
}

TEST(BitmapData, CloneIsIndependent) {
    auto image = make<BitmapData>(2, 2, false, 0xFF112233);
    auto copy = image->clone();
    // Changing the original after the clone would turn the copy white too if they shared pixels.
    image->setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(copy->getPixel32(0, 0), 0xFF112233u);
    EXPECT_FALSE(copy->transparent());
    EXPECT_EQ(copy->width(), 2);
}

TEST(BitmapData, ABlankImageLockedAndDrawnShowsNothingUntilUnlock) {
    auto stage = make<Stage>(4, 4);
    auto image = make<BitmapData>(4, 4, true, 0);
    stage->addChild(make<Bitmap>(image));
    Compositor compositor;
    compositor.setBackground(0x102030);
    image->lock();
    image->fillRect({1, 1, 2, 2}, 0xFF0000FF);
    // This is the first frame and the lock is already held, so it must show the image as it was
    // when locked: clear, with the background visible through it.
    compositor.render(*stage);
    EXPECT_EQ(compositor.frame().getPixel32(1, 1), 0xFF102030u);
    EXPECT_EQ(image->clone()->getPixel32(1, 1), 0xFF0000FFu) << "a clone has the live pixels";
    image->unlock();
    compositor.render(*stage);
    EXPECT_EQ(compositor.frame().getPixel32(1, 1), 0xFF0000FFu);
    EXPECT_EQ(compositor.frame().getPixel32(0, 0), 0xFF102030u);
    EXPECT_EQ(make<BitmapData>(2, 2, true, 0)->clone()->getPixel32(1, 1), 0u);
}

TEST(BitmapData, ALockedImageShowsItsChangesAtUnlock) {
    auto stage = make<Stage>(4, 4);
    auto image = make<BitmapData>(4, 4, true, 0xFFFF0000);
    stage->addChild(make<Bitmap>(image));
    Compositor compositor;
    compositor.render(*stage);
    ASSERT_EQ(compositor.frame().getPixel32(1, 1), 0xFFFF0000u);

    image->lock();
    // Locks are counted, so two calls need two unlocks before the changes show.
    image->lock();
    image->fillRect(image->rect(), 0xFF0000FF);
    image->setPixel32(0, 0, 0xFF00FF00);
    EXPECT_EQ(image->getPixel32(1, 1), 0xFF0000FFu) << "the image itself changes at once";
    // Forces a redraw, so that the red checked below comes from the held image and not merely from
    // a frame that was left alone.
    compositor.invalidate();
    compositor.render(*stage);
    EXPECT_EQ(compositor.frame().getPixel32(1, 1), 0xFFFF0000u);
    image->unlock();
    compositor.render(*stage);
    EXPECT_EQ(compositor.frame().getPixel32(1, 1), 0xFFFF0000u) << "still one lock held";
    image->unlock();
    // The last unlock itself has to count as a change, as nothing else happened since the previous
    // render.
    EXPECT_TRUE(compositor.render(*stage));
    EXPECT_EQ(compositor.frame().getPixel32(1, 1), 0xFF0000FFu);
    EXPECT_EQ(compositor.frame().getPixel32(0, 0), 0xFF00FF00u);
}
