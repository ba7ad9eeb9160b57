#include "CanvasFixture.h"
#include "support/Golden.h"

namespace {

// The game's background tint, so that art on transparent shows as it will on screen.
constexpr std::uint32_t BACKDROP = 0xFFDCE3EA;

class SheetGoldenTest : public CanvasFixture, public ::testing::WithParamInterface<int> {};

/// A few regions of the sheet side by side, as cut for factor f, over the backdrop.
TEST_P(SheetGoldenTest, CropsMatch) {
    const int f = GetParam();
    useFactor(f);
    const rt::Rect* regions[] = {
        &R::popupBtnOk,  &R::popupBtnOkDown, &R::btLevel3Up,       &R::btLevel3DownBlue,
        &R::HomeBtn02Up, &R::HomeBtn02Down,  &R::labelRoundLeader, &R::logoTopo,
        &R::taca1,       &R::taca1_};
    const int width = 500, height = 220;
    canvas = rt::make<CanvasControl>(width * f, height * f);
    CanvasBitmap& layer = canvas->layer();
    int x = 4, y = 4, rowHeight = 0;
    for (const rt::Rect* r : regions) {
        if (x + r->width > width) {
            x = 4;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        layer.drawSheet(x * f, y * f, *r);
        x += int(r->width) + 4;
        rowHeight = std::max(rowHeight, int(r->height));
    }
    auto frame = rt::make<rt::BitmapData>(width * f, height * f, false, BACKDROP);
    frame->draw(layer.pixels());
    EXPECT_MATCHES_GOLDEN(*frame, "canvas/sheet_" + std::to_string(f) + "x");
}

INSTANTIATE_TEST_SUITE_P(Factors, SheetGoldenTest, ::testing::Values(1, 2));

class CanvasGoldenTest : public CanvasFixture {};

TEST_F(CanvasGoldenTest, UpDownAndToggledButtonsMatch) {
    useFactor(2, 800, 290, 800, 290);
    canvas->drawSheet(0, 0, R::navBar);
    canvas->createSheetButton(10, 110, R::popupBtnOk, R::popupBtnOkDown);
    canvas->createSheetButton(252, 110, R::popupBtnYes, R::popupBtnYesDown);
    canvas->createSheetButton(494, 100, R::btLevel2Up, R::btLevel2Down, {}, 2, true, 1);
    // The YES button is held down; the level toggle was pressed and released.
    stage->pointerDown(300, 150);
    tap(550, 150);
    EXPECT_MATCHES_GOLDEN(*renderStage(*stage), "canvas/buttons");
}

}  // namespace
