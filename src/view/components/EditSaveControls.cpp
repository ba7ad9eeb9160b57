/*
 * Draws the edit and save buttons twice at the same two points, once per layer, and switches
 * between the looks by flipping the visibility of both layers together.
 */
#include "view/components/EditSaveControls.h"

#include "init/resources/R.h"

namespace {
constexpr int IDLE_LAYER = 1;
constexpr int EDITING_LAYER = 2;
}  // namespace

EditSaveControls::EditSaveControls(CanvasControl& canvas, const PointM& edit, const PointM& save,
                                   std::function<void()> onEdit, std::function<void()> onSave)
    : canvas_(canvas) {
    // Both layers get the same two handlers, so a press acts alike whichever layer receives it.
    auto editHandler = [onEdit](const EventData&) { onEdit(); };
    auto saveHandler = [onSave](const EventData&) { onSave(); };
    CanvasBitmap& idle = canvas.layer(IDLE_LAYER);
    idle.createSheetButtonP(edit, R::btEditOn, R::btEditOn, editHandler);
    idle.createSheetButtonP(save, R::btSaveOff, R::btSaveOff, saveHandler);
    CanvasBitmap& editing = canvas.layer(EDITING_LAYER);
    editing.createSheetButtonP(edit, R::btEditOff, R::btEditOff, editHandler);
    editing.createSheetButtonP(save, R::btSaveDown, R::btSaveOn, saveHandler);
    // Layers start in whatever state the canvas gave them, so the idle look is set explicitly.
    showEditing(false);
}

void EditSaveControls::showEditing(bool editing) {
    canvas_.layer(IDLE_LAYER).setVisible(!editing);
    canvas_.layer(EDITING_LAYER).setVisible(editing);
}
