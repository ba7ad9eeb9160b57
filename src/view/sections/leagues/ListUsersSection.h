#pragma once
// The "leaguesUsers" screen; until its content is built it only slides in and out.

#include "framework/Section.h"

class ListUsersSection : public Section {
  protected:
    void onTransitionIn() override;
    void onTransitionOut() override;
};
