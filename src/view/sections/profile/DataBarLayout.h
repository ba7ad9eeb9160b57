#pragma once
// The captions of the profile's statistics bar, each centred in its fifth of the bar, with
// the vertical separators between the five columns, drawn on the screen's canvas.

#include <array>

#include "framework/PointM.h"
#include "runtime/core/Geometry.h"

class CanvasControl;

class DataBarLayout {
  public:
    static constexpr int width = 249 + 28;
    static constexpr int height = 50;
    static constexpr int COLUMNS = 5;
    /// The separators start this far above the captions' row.
    static constexpr int SEPARATOR_RISE = 5;

    /// The captions in their column order.
    static const std::array<const rt::Rect*, COLUMNS>& captions();
    /// A column's width in design units: a fifth of the screen less 40, whole units.
    static int columnWidth();
    /// The left edge of the columns of values and separators, in design units.
    static double valuesLeft();

    /// Draws the captions at row `p.y`.
    DataBarLayout(const PointM& p, CanvasControl& canvas);
};
