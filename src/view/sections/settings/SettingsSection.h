#pragma once
// The "settings" screen; until its content is built it only slides in and out.

#include "framework/Section.h"

class SettingsSection : public Section {
  protected:
    void onTransitionIn() override;
    void onTransitionOut() override;
};
