#pragma once
// The "profile" screen; until its content is built it only slides in and out.

#include "framework/Section.h"

class ProfileSection : public Section {
  protected:
    void onTransitionIn() override;
    void onTransitionOut() override;
};
