/*
 * Draws the shared parts of a difficulty chooser from the top down. The functions keep no state: a
 * caller passes a top in design units, and drawTopBar() and drawFigureRows() return the top for
 * whatever comes next. Artwork and pills go on the canvas, while text fields become children of
 * the given parent.
 */
#include "view/sections/quiz/ChooserLayout.h"

#include "events/ZulmoEvent.h"
#include "framework/Box.h"
#include "framework/CanvasControl.h"
#include "framework/Colors.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "view/components/TopBar.h"
#include "view/sections/quiz/LevelGrid.h"

namespace chooser {

int drawTopBar(CanvasControl& canvas) {
    // The bar is drawn by its constructor, so the temporary object can go at once.
    TopBar(canvas, "", TopBar::NONE, ZulmoEvent(ZulmoEvent::EXIT_GAME));
    return TopBar::height();
}

PointM rowRect(int top) {
    return PointM(0, top).centerXv(ROW_WIDTH).setR(ROW_WIDTH, ROW_HEIGHT);
}

void drawPill(CanvasControl& canvas, const PointM& place) {
    auto pill = rt::make<Box>(place.width, place.height, Colors::figureBack, 1, place.height);
    canvas.drawSpriteP(place, pill.get());
}

rt::Ref<rt::TextField> rowNumber(CanvasControl& canvas, rt::DisplayObjectContainer* parent,
                                 const PointM& row, const std::string& css,
                                 const std::string& text) {
    // The pill starts 287 - 56 = 231 from the row's left edge and (22 - 20) / 2 = 1 below its top.
    const PointM pill = row.cp()
                            .add(ROW_WIDTH - PILL_WIDTH, (ROW_HEIGHT - PILL_HEIGHT) / 2)
                            .setR(PILL_WIDTH, PILL_HEIGHT);
    drawPill(canvas, pill);
    auto field = TextFieldMobile::setTextRect(parent, css, text, pill);
    rt::TextFormat centred = field->defaultTextFormat();
    centred.align = rt::TextFormatAlign::CENTER;
    field->setDefaultTextFormat(centred);
    // The text is set again so that it takes the centred format; the colour follows, as it applies
    // to the text in the field.
    field->setText(text);
    setFieldColor(*field, Colors::green);
    return field;
}

void drawSeparator(CanvasControl& canvas, const PointM& row) {
    canvas.drawSheetP(row.cp().add(0, ROW_HEIGHT), R::barraSeparadoraTopPlayers);
}

int drawFigureRows(CanvasControl& canvas, rt::DisplayObjectContainer* parent, int top,
                   const std::array<const rt::Rect*, 3>& labels,
                   const std::array<rt::Ref<rt::TextField>*, 3>& fields, const std::string& text) {
    // Fields are stored through the caller's pointers, so no entry may be null. From top 50 the
    // rows start at 50, 77 and 104, and 131 is returned.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        PointM row = rowRect(top);
        canvas.drawSheetP(row.cp().add(0, (ROW_HEIGHT - labels[i]->height) / 2), *labels[i]);
        *fields[i] = rowNumber(canvas, parent, row, "dificulty-line-n", text);
        drawSeparator(canvas, row);
        top += ROW_STEP;
    }
    return top;
}

rt::Ref<rt::TextField> questionLine(rt::DisplayObjectContainer* parent, int top,
                                    const std::string& text) {
    return TextFieldMobile::setTextRect(
        parent, "dificulty-question-id", text,
        PointM(0, top).centerXv(LevelGrid::WIDTH).setR(LevelGrid::WIDTH, LINE_HEIGHT));
}

}  // namespace chooser
