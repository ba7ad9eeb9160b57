#pragma once
// A container that takes pointer events and has its own vector drawing under its children.

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Sprite : public DisplayObjectContainer {
  public:
    Sprite() : DisplayObjectContainer(NodeKind::SPRITE), graphics_(this) {}

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    Rect contentBounds() const override { return graphics_.bounds(); }
    bool hitTestContent(Point local) const override { return graphics_.hitTest(local); }

  private:
    Graphics graphics_;
};

}  // namespace rt
