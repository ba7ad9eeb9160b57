/*
 * Places the level buttons from a table of up and down art and reports presses to the caller's
 * function. The table's order matters: the level number is at once the loop counter, the data a
 * button carries and, less one, the table index.
 */
#include "view/sections/quiz/LevelGrid.h"

#include <array>

#include "framework/CanvasControl.h"
#include "framework/PointM.h"
#include "init/resources/R.h"
#include "runtime/display/TextField.h"

namespace {

struct Level {
    const rt::Rect* up;
    const rt::Rect* down;
};

constexpr std::array<Level, 6> LEVELS{{
    {&R::btLevel1Up, &R::btLevel1Down},
    {&R::btLevel2Up, &R::btLevel2Down},
    {&R::btLevel3Up, &R::btLevel3Down},
    {&R::btLevel4Up, &R::btLevel4Down},
    {&R::btLevel5Up, &R::btLevel5Down},
    {&R::btLevel6Up, &R::btLevel6Down},
}};

}  // namespace

void LevelGrid::draw(CanvasControl& canvas, const PointM& topLeft,
                     const std::function<void(int)>& onLevel) {
    canvas.cleanGroup(GROUP);
    for (int level = 1; level <= static_cast<int>(LEVELS.size()); ++level) {
        // Level 1 falls in column 0 of row 2, at the bottom left, and level 6 in column 1 of row
        // 0, at the top right.
        const int column = (level - 1) % 2;
        const int row = 2 - (level - 1) / 2;
        const Level& art = LEVELS[level - 1];
        PointM place = topLeft.cp().add(column * (BUTTON_WIDTH + GAP), row * (BUTTON_HEIGHT + GAP));
        canvas.createSheetButtonP(
            place, *art.up, R::game(*art.down),
            [onLevel](const EventData& data) {
                // The button hands back the level it was created with; data of another kind is
                // ignored.
                if (const int* pressed = std::get_if<int>(&data)) {
                    onLevel(*pressed);
                }
            },
            level, true, GROUP);
    }
}

void setFieldColor(rt::TextField& field, unsigned color) {
    rt::TextFormat format;
    format.color = color;
    field.setTextFormat(format);
}
