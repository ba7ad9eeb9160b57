#pragma once
// The edit and save controls of the account screens: an idle look on canvas layer 1 and an
// editing look on layer 2, one layer visible at a time. A press goes to the highest layer with
// a button at that point, visible or not, so both handlers run in both states and decide for
// themselves; the layers only change the look.

#include <functional>

#include "framework/CanvasControl.h"
#include "framework/PointM.h"

class EditSaveControls {
  public:
    /// Draws both looks of both controls; the canvas must have layers 1 and 2 and be locked.
    EditSaveControls(CanvasControl& canvas, const PointM& edit, const PointM& save,
                     std::function<void()> onEdit, std::function<void()> onSave);

    /// Shows the editing look (true) or the idle look.
    void showEditing(bool editing);

  private:
    CanvasControl& canvas_;
};
