#include "view/sections/regist/RegistSection.h"

void RegistSection::onTransitionIn() {
    slideIn();
}

void RegistSection::onTransitionOut() {
    slideOut();
}
