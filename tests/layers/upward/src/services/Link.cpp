// A relative include is resolved before it is judged.
#include "../view/game/Game.h"
#include "../model/UserModel.h"
