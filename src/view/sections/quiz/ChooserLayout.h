#pragma once
// What the three difficulty choosers share above their level grid: the top bar whose back
// control leaves the game, the rows of figures with their separators, and the question line.

#include <array>
#include <string>

#include "framework/PointM.h"
#include "runtime/core/RefCounted.h"
#include "runtime/display/TextField.h"

class CanvasControl;
namespace rt {
class DisplayObjectContainer;
}

namespace chooser {

/// Design units.
constexpr int ROW_WIDTH = 287;
constexpr int ROW_HEIGHT = 22;
constexpr int ROW_STEP = 27;
constexpr int FIRST_ROW_GAP = 8;
constexpr int LINE_HEIGHT = 16;
constexpr int LINE_GAP = 4;
/// The dark pill behind a figure, at the right end of its row.
constexpr int PILL_WIDTH = 56;
constexpr int PILL_HEIGHT = 20;

/// The top bar; its back control raises "EXIT_GAME". Returns the top of the content below it.
int drawTopBar(CanvasControl& canvas);
/// A row's rectangle (device units), `top` in design units.
PointM rowRect(int top);
/// A dark backdrop the size of `place` (device units) with round ends: green and red text
/// reads on it where it would not on the pitch.
void drawPill(CanvasControl& canvas, const PointM& place);
/// The figure of a row on its pill at the row's right end, centred, in `css`, initially `text`
/// in green.
rt::Ref<rt::TextField> rowNumber(CanvasControl& canvas, rt::DisplayObjectContainer* parent,
                                 const PointM& row, const std::string& css,
                                 const std::string& text);
/// The separator under a row.
void drawSeparator(CanvasControl& canvas, const PointM& row);
/// The labelled rows of figures from `top` (design units), each figure on its pill in
/// "dificulty-line-n", initially `text`, with the separator under it. Returns the top below.
int drawFigureRows(CanvasControl& canvas, rt::DisplayObjectContainer* parent, int top,
                   const std::array<const rt::Rect*, 3>& labels,
                   const std::array<rt::Ref<rt::TextField>*, 3>& fields, const std::string& text);
/// The question line, centred, at `top` (design units).
rt::Ref<rt::TextField> questionLine(rt::DisplayObjectContainer* parent, int top,
                                    const std::string& text);

}  // namespace chooser
