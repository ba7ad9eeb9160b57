/*
 * Builds the game object for a mode: PLAY_GAME hands the canvas reference to a new Game, and every
 * other type gives null.
 */
#include "view/sections/quiz/GameModeFactory.h"

#include "framework/CanvasControl.h"
#include "view/game/Game.h"
#include "view/game/GameModes.h"

rt::Ref<GameModes> makeGameMode(int type, rt::Ref<CanvasControl> canvas) {
    switch (type) {
        case GameModes::PLAY_PASS:
            break;
        case GameModes::PLAY_GAME:
            return rt::make<Game>(std::move(canvas));
        case GameModes::WARM_UP:
            break;
        default:
            break;
    }
    (void)canvas;
    return nullptr;
}
