#include "view/sections/friends/FriendsSection.h"

void FriendsSection::onTransitionIn() {
    slideIn();
}

void FriendsSection::onTransitionOut() {
    slideOut();
}
