#include "view/sections/leagues/ListTableSection.h"

void ListTableSection::onTransitionIn() {
    slideIn();
}

void ListTableSection::onTransitionOut() {
    slideOut();
}
