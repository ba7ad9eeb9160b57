#pragma once
// The online round controller. Its two process-wide values are read across the game long
// before any round runs: the mode the player chose and the last known number of players online.

class Game {
  public:
    /// The mode to play: 1 pass-the-device, 2 online round, 3 warm-up.
    static inline int currGameType = 2;
    /// The last player count the game server reported; never reset.
    static inline int onlinePlayers = 0;
};
