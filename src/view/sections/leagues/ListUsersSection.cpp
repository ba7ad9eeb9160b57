#include "view/sections/leagues/ListUsersSection.h"

void ListUsersSection::onTransitionIn() {
    slideIn();
}

void ListUsersSection::onTransitionOut() {
    slideOut();
}
