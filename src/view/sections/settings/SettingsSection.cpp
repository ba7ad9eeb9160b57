#include "view/sections/settings/SettingsSection.h"

void SettingsSection::onTransitionIn() {
    slideIn();
}

void SettingsSection::onTransitionOut() {
    slideOut();
}
