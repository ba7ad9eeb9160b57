#include "view/sections/friends/FacebookSection.h"

void FacebookSection::onTransitionIn() {
    slideIn();
}

void FacebookSection::onTransitionOut() {
    slideOut();
}
