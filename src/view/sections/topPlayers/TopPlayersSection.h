#pragma once
// The "topplayers" screen; until its content is built it only slides in and out.

#include "framework/Section.h"

class TopPlayersSection : public Section {
  protected:
    void onTransitionIn() override;
    void onTransitionOut() override;
};
