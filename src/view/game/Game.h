#pragma once
// The online round controller. Its two process-wide values (GameValues) are read across the
// game long before any round runs: the mode the player chose and the last known number of
// players online.

#include "framework/GameValues.h"

class Game : public GameValues {};
