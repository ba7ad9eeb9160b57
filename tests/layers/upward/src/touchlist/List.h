#pragma once
#include "view/game/Game.h"
