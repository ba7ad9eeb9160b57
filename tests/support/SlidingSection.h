#pragma once
// A screen that only slides, standing in for the screens a screen under test leads to. N
// makes as many distinct section classes as a fixture declares.

#include "framework/Section.h"

namespace test_support {

template <int N>
class Elsewhere : public Section {
  protected:
    void onTransitionIn() override { slideIn(); }
    void onTransitionOut() override { slideOut(); }
};

}  // namespace test_support
