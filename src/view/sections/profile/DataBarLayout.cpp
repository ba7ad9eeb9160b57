/*
 * Draws the captions and separators of the statistics bar once, in the constructor. The column
 * geometry is static so that DataBarValores can place its fields on the same grid.
 */
#include "view/sections/profile/DataBarLayout.h"

#include <cmath>

#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/Device.h"
#include "init/resources/R.h"

namespace {

constexpr int SIDE_MARGINS = 40;
constexpr int CAPTIONS_LEFT = 22;

}  // namespace

const std::array<const rt::Rect*, DataBarLayout::COLUMNS>& DataBarLayout::captions() {
    static const std::array<const rt::Rect*, COLUMNS> order = {
        &R::labelCurrentMonthScore, &R::labelBestMonthScore, &R::labelOverallScore,
        &R::labelCurrentRanking2, &R::labelBestRanking};
    return order;
}

// Cut to whole units, with the remainder shared by valuesLeft: a width of 333 gives 293 / 5 =
// 58.6, so 58, and a left edge of (333 - 290) / 2 = 21.5.
int DataBarLayout::columnWidth() {
    return static_cast<int>(std::trunc((CORE::stageWidthDef() - SIDE_MARGINS) / COLUMNS));
}

double DataBarLayout::valuesLeft() {
    return (CORE::stageWidthDef() - COLUMNS * columnWidth()) / 2;
}

DataBarLayout::DataBarLayout(const PointM& p, CanvasControl& canvas) {
    const double row = p.y / Device::f;
    const int c = columnWidth();
    for (int i = 0; i < COLUMNS; ++i) {
        const rt::Rect& caption = *captions()[i];
        canvas.drawSheetP(PointM(0, row).centerXv(caption.width, c).add(CAPTIONS_LEFT + c * i),
                          caption);
    }
    // Stops one short of the last column, as separators stand only between columns.
    for (int i = 0; i + 1 < COLUMNS; ++i) {
        canvas.drawSheetP(PointM(valuesLeft() + c * (i + 1), row - SEPARATOR_RISE),
                          R::barraVertical);
    }
}
