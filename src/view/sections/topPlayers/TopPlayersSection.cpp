#include "view/sections/topPlayers/TopPlayersSection.h"

void TopPlayersSection::onTransitionIn() {
    slideIn();
}

void TopPlayersSection::onTransitionOut() {
    slideOut();
}
