#pragma once
// The player-count screen of pass-the-device: minus and plus under a panel that shows the
// count, Next to go on with that count and a back button that leaves the game. Draws on the
// quiz canvas and puts its label on the mode's display container.

#include "runtime/core/RefCounted.h"
#include "runtime/core/Registration.h"
#include "runtime/display/TextField.h"

class CanvasControl;

namespace rt {
class DisplayObjectContainer;
}

class QuizSelectPlayers {
  public:
    static constexpr int MIN_PLAYERS = 2;
    /// The canvas layer of the panel, above the minus and plus buttons and taking no presses.
    static constexpr int PANEL_LAYER = 1;

    QuizSelectPlayers(rt::DisplayObjectContainer& parent, CanvasControl& canvas, int maxPlayers);

    /// Adds `delta` to the count, kept within 2 and the maximum.
    void changePlayers(int delta);

    int players() const { return players_; }
    const rt::TextField& countLabel() const { return *nPlayers_; }

  private:
    void draw(rt::DisplayObjectContainer& parent);

    CanvasControl& canvas_;
    int players_ = MIN_PLAYERS;
    int maxPlayers_;
    int margin_ = 2;
    rt::Ref<rt::TextField> nPlayers_;
    // The quiz canvas outlives this screen: its buttons must not reach it once gone.
    rt::CallbackScope buttons_;
};
