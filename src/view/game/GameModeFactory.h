#pragma once
// The game mode the quiz section hosts for a mode number (Game::currGameType).

#include "runtime/core/RefCounted.h"

class CanvasControl;
class GameModes;

/// A new mode for `type` on `canvas`; none for a mode that has no class.
rt::Ref<GameModes> makeGameMode(int type, rt::Ref<CanvasControl> canvas);
