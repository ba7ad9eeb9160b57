#include "view/sections/username/UsernameSection.h"

void UsernameSection::onTransitionIn() {
    slideIn();
}

void UsernameSection::onTransitionOut() {
    slideOut();
}
