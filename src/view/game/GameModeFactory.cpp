/*
 * Turns a mode number into a newly made game mode that receives the caller's canvas reference.
 */
#include "view/game/GameModeFactory.h"

#include "framework/CanvasControl.h"
#include "view/game/GameModes.h"
#include "view/game/online/Game.h"
#include "view/game/playpass/PlayAndPass.h"
#include "view/game/warmup/WarmUp.h"

rt::Ref<GameModes> makeGameMode(int type, rt::Ref<CanvasControl> canvas) {
    switch (type) {
        case GameModes::PLAY_PASS:
            return rt::make<PlayAndPass>(std::move(canvas));
        case GameModes::PLAY_GAME:
            return rt::make<Game>(std::move(canvas));
        case GameModes::WARM_UP:
            return rt::make<WarmUp>(std::move(canvas));
        // A number other than 1, 2 or 3 yields a null reference, which the caller must check for.
        default:
            break;
    }
    (void)canvas;
    return nullptr;
}
