/*
 * Loads the packaged pictures through the runtime and checks that each one decodes at its exact
 * pixel size. A few sampled pixels then tell a blank picture, a moving animation and a separately
 * drawn double-size sheet from wrong exports. Loading goes through one helper that sets the
 * package root first, so no test relies on another having done it.
 */
#include <gtest/gtest.h>

#include <string>

#include "init/resources/PackagedArt.h"
#include "init/resources/R.h"
#include "runtime/core/Package.h"
#include "runtime/image/Picture.h"

namespace {

rt::Ref<rt::BitmapData> packaged(const std::string& relative) {
    rt::Package::setRoot(ZQ_PACKAGE_DIR);
    return rt::Picture::load(rt::Package::path(relative));
}

TEST(PackagedArt, EveryPictureIsThereAtItsSize) {
    struct Expected {
        std::string path;
        int width;
        int height;
    };
    std::vector<Expected> pictures = {
        {R::SHEET_1X, 2198, 1013},
        {R::SHEET_2X, 4396, 2026},
        {PackagedArt::BACKGROUND, 1080, 1920},
        {PackagedArt::PLAY_PASS, 300, 280},
        {PackagedArt::PLAY_GAME, 300, 280},
        {PackagedArt::WARM_UP, 300, 280},
        // Rows show them at half the factor: 42 by 32 design units.
        {PackagedArt::LIST_PLUS, 84, 64},
        {PackagedArt::LIST_PLUS_DOWN, 84, 64},
        {PackagedArt::EMPTY, 64, 64},
    };
    for (int i = 0; i < PackagedArt::AVATAR_COUNT; ++i) {
        pictures.push_back({PackagedArt::avatar(i), 240, 240});
    }
    for (int i = 0; i < PackagedArt::LOADER_FRAMES; ++i) {
        pictures.push_back({PackagedArt::loaderFrame(i), 100, 100});
    }
    for (const Expected& e : pictures) {
        auto image = packaged(e.path);
        // A null picture has to stop the test here, because the size checks below dereference it.
        ASSERT_TRUE(image) << e.path;
        EXPECT_EQ(image->width(), e.width) << e.path;
        EXPECT_EQ(image->height(), e.height) << e.path;
    }
    EXPECT_EQ(PackagedArt::avatar(0), "storage/images/Avatar00.png");
    EXPECT_GE(PackagedArt::AVATAR_COUNT, 9);
}

TEST(PackagedArt, TheEmptyPictureIsTransparentAndTheSpinnerTurns) {
    auto empty = packaged(PackagedArt::EMPTY);
    ASSERT_TRUE(empty);
    // The shift keeps the top byte, the alpha, and drops the colour; the sample is the centre of
    // the 64 by 64 picture.
    EXPECT_EQ(empty->getPixel32(32, 32) >> 24, 0u);
    auto first = packaged(PackagedArt::loaderFrame(0));
    auto next = packaged(PackagedArt::loaderFrame(1));
    ASSERT_TRUE(first && next);
    // The lead dot, at twelve o'clock in the first frame, has moved on in the next.
    EXPECT_GT(first->getPixel32(50, 12) >> 24, next->getPixel32(50, 12) >> 24);
}

TEST(PackagedArt, TheHdSheetIsDrawnAgainNotUpscaled) {
    auto sd = packaged(R::SHEET_1X);
    auto hd = packaged(R::SHEET_2X);
    ASSERT_TRUE(sd && hd);
    // Words drawn at twice the size have edges of their own: an upscaled copy would repeat
    // every 1x pixel four times.
    const rt::Rect& r = R::labelRoundLeader;
    int differing = 0;
    for (int y = 0; y < int(r.height) * 2; ++y) {
        for (int x = 0; x < int(r.width) * 2; ++x) {
            const std::uint32_t big = hd->getPixel32(int(r.x) * 2 + x, int(r.y) * 2 + y);
            // Halving x and y maps a 2 by 2 block of the large sheet to one small pixel: x of 6
            // and 7 both read column 3. A plain enlargement would therefore count no differences.
            const std::uint32_t small = sd->getPixel32(int(r.x) + x / 2, int(r.y) + y / 2);
            differing += big != small;
        }
    }
    EXPECT_GT(differing, 100);
}

}  // namespace
