#pragma once
// The "username" screen; until its content is built it only slides in and out.

#include "framework/Section.h"

class UsernameSection : public Section {
  protected:
    void onTransitionIn() override;
    void onTransitionOut() override;
};
