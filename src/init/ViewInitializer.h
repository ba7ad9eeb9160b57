#pragma once
// The view step: the background picture on the lowest level, the loading overlay and the
// notification bar on the top level; goes on without waiting for the picture.

#include "framework/Initializer.h"

class ViewInitializer : public Initializer {
  protected:
    void start() override;
};
