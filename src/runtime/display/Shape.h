#pragma once
// A display object that shows vector drawing; presses pass through to its parent.

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Shape : public DisplayObject {
  public:
    Shape() : DisplayObject(NodeKind::SHAPE), graphics_(this) {}

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    Rect contentBounds() const override { return graphics_.bounds(); }
    bool hitTestContent(Point local) const override { return graphics_.hitTest(local); }

  private:
    Graphics graphics_;
};

}  // namespace rt
