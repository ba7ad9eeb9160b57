#include "view/sections/profile/ProfileSection.h"

void ProfileSection::onTransitionIn() {
    slideIn();
}

void ProfileSection::onTransitionOut() {
    slideOut();
}
