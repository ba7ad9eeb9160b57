#pragma once
// The six level buttons of every difficulty chooser: toggles of one canvas group in two
// columns and three rows, hardest at the top, odd levels on the left, each pressed look in the
// running mode's colouring.

#include <functional>

class CanvasControl;
class PointM;
namespace rt {
class TextField;
}

class LevelGrid {
  public:
    static constexpr int GROUP = 1;
    static constexpr int GAP = 4;
    static constexpr int BUTTON_WIDTH = 145;
    static constexpr int BUTTON_HEIGHT = 85;
    /// Size in design units.
    static constexpr int WIDTH = 2 * BUTTON_WIDTH + GAP;
    static constexpr int HEIGHT = 3 * BUTTON_HEIGHT + 2 * GAP;

    /// Forgets the group's old members and lifts its lock, then draws the grid with its
    /// top-left corner at `topLeft` (device units); a press calls `onLevel` with the level.
    static void draw(CanvasControl& canvas, const PointM& topLeft,
                     const std::function<void(int)>& onLevel);
};

/// Shows `color` (0xRRGGBB) on all of the field's text.
void setFieldColor(rt::TextField& field, unsigned color);
