#pragma once
// The "register" screen; until its content is built it only slides in and out.

#include "framework/Section.h"

class RegistSection : public Section {
  protected:
    void onTransitionIn() override;
    void onTransitionOut() override;
};
