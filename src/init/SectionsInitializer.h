#pragma once
// The sections step: declares the section table (path, class, display level) and goes on at
// once.

#include "framework/Initializer.h"

class SectionsInitializer : public Initializer {
  protected:
    void start() override;
};
