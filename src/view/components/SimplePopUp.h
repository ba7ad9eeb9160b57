#pragma once
// A dialog with one of seven sets of response buttons: a press closes it without
// POPUP_CLOSED and answers at once with POPUP_RESPONSE {status, id}. Callers add their texts
// in the content area after construction.

#include "view/components/PopUp.h"

class SimplePopUp : public PopUp {
  public:
    static constexpr int BUTTON_WIDTH = 116;
    static constexpr int BUTTON_HEIGHT = 51;
    static constexpr int BUTTON_GAP = 5;
    /// Space between the buttons' lower edge and the content area's bottom.
    static constexpr int BOTTOM_MARGIN = 15;

    SimplePopUp(unsigned id, unsigned type, unsigned buttons);

  private:
    void addButton(int x, int y, unsigned status);
    void respond(unsigned status);
};
