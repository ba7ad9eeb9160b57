// The sprite table sits with the framework, so the game is above it.
#include "view/game/Game.h"
