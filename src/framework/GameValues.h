#pragma once
// The game's two process-wide values, read across the whole game long before any round runs:
// the mode the player chose and the last known number of players online. They belong to the
// online round controller (`Game` inherits them, so `Game::currGameType` names them); they sit
// here so that the sprite table and the game-server link read them without the game's screens.

class GameValues {
  public:
    /// The mode to play: 1 pass-the-device, 2 online round, 3 warm-up.
    static int currGameType;
    /// The last player count the game server reported; never reset.
    static int onlinePlayers;
};
