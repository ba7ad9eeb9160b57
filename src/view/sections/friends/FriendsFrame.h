#pragma once
// The frame the two friends screens share: the header, the title, the list's rectangle, the
// two tabs (the screen's own pressed and inert, the other one leading to the other screen),
// the online-players strip, and the overlay that gives up after a number of ticks.

#include "framework/CanvasControl.h"
#include "framework/PointM.h"
#include "framework/Section.h"

class FriendsFrame {
  public:
    enum class Tab { CONTACTS, SOCIAL };

    /// Text 34: "We couldn't process you request, please try again...".
    static constexpr int GIVE_UP_TEXT = 34;
    static constexpr int TAB_WIDTH = 159;

    /// Draws the frame on the screen's canvas (locked by the caller) and shows the overlay,
    /// which gives up at watchdog tick `giveUpTick`. Returns the list's rectangle.
    static PointM build(Section& screen, CanvasControl& canvas, Tab own, int giveUpTick);

  private:
    static void drawTabs(CanvasControl& canvas, Tab own, int y);
    static void giveUp();
};
