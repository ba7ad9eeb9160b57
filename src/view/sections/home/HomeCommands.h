#pragma once
// The home screen's command grid: friends, profile, leagues, top players and sign-out as press
// buttons on the screen's canvas, and over the friends button the number of players online,
// kept up to date by the game-server link for the whole run.

#include "framework/CanvasBitmap.h"
#include "framework/PointM.h"
#include "runtime/core/Signal.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

class CanvasControl;

class HomeCommands : public rt::Sprite {
  public:
    /// Size in design units (three and two buttons), for centring the grid.
    static constexpr int WIDTH = 297;
    static constexpr int HEIGHT = 100;
    /// The canvas layer of the badge behind the player count; it takes no presses.
    static constexpr int BADGE_LAYER = 1;

    /// Draws the buttons on `canvas` with the grid's top-left corner at `pos` (device units)
    /// and asks the game server for the player count.
    HomeCommands(CanvasControl& canvas, const PointM& pos);
    ~HomeCommands() override;

    const rt::TextField& onlineLabel() const { return *online_; }

  private:
    void showOnlinePlayers(int count);

    PointM pos_;
    rt::Ref<CanvasBitmap> badgeLayer_;
    rt::Ref<rt::TextField> online_;
    rt::ScopedConnection onlineUpdates_;
};
