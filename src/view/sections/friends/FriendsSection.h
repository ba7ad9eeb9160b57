#pragma once
// The "friends" screen; until its content is built it only slides in and out.

#include "framework/Section.h"

class FriendsSection : public Section {
  protected:
    void onTransitionIn() override;
    void onTransitionOut() override;
};
