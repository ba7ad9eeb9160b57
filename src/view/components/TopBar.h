#pragma once
// The header strip of a screen, drawn into the screen's canvas: a back control on the left
// and, on request, a settings control on the right. The press buttons it leaves in the canvas
// carry what they need, so the object itself may go once built.

#include <memory>
#include <optional>
#include <string>

#include "events/ZulmoEvent.h"

class CanvasControl;

class TopBar {
  public:
    // Options.
    static constexpr unsigned NONE = 0;
    static constexpr unsigned SETTINGS = 1;

    /// The header's height in design units; screens lay their content out below it.
    static constexpr int height() { return 45; }

    /// Draws the header on the canvas's base layer at once. An empty `backSection` leaves the
    /// way back to the screen's own `backCallback`; any other name lets the back stack decide.
    TopBar(CanvasControl& canvas, const std::string& backSection, unsigned option = SETTINGS,
           std::optional<ZulmoEvent> backCallback = std::nullopt);

    /// What the back control and the settings control run.
    static void back(const std::string& backSection, const std::optional<ZulmoEvent>& callback);
    static void settings();
};
