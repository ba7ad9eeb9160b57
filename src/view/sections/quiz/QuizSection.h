#pragma once
// The "quiz" screen; until its content is built it only slides in and out.

#include "framework/Section.h"

class QuizSection : public Section {
  protected:
    void onTransitionIn() override;
    void onTransitionOut() override;
};
