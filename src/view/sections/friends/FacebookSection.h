#pragma once
// The "facebook" screen; until its content is built it only slides in and out.

#include "framework/Section.h"

class FacebookSection : public Section {
  protected:
    void onTransitionIn() override;
    void onTransitionOut() override;
};
