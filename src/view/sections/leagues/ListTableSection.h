#pragma once
// The "leagues" screen; until its content is built it only slides in and out.

#include "framework/Section.h"

class ListTableSection : public Section {
  protected:
    void onTransitionIn() override;
    void onTransitionOut() override;
};
