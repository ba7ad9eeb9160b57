#pragma once
// A display object with children; children's order is draw order (last on top).

#include <vector>

#include "runtime/display/DisplayObject.h"

namespace rt {

class DisplayObjectContainer : public DisplayObject {
  public:
    DisplayObjectContainer() : DisplayObject(NodeKind::CONTAINER) {}

    /// Adding a child that has a parent moves it. Returns the child.
    DisplayObject* addChild(Ref<DisplayObject> child);
    DisplayObject* addChildAt(Ref<DisplayObject> child, int index);
    /// Removes a child; throws std::invalid_argument when it is not a child of this container.
    Ref<DisplayObject> removeChild(DisplayObject* child);
    Ref<DisplayObject> removeChildAt(int index);
    void removeChildren();

    DisplayObject* getChildAt(int index) const;
    DisplayObject* getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    int numChildren() const { return static_cast<int>(children_.size()); }
    /// True for the container itself and every descendant.
    bool contains(const DisplayObject* object) const;
    const std::vector<Ref<DisplayObject>>& children() const { return children_; }

    /// When false, pointer events on the subtree target this container.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    Rect localBounds() const override;
    bool isInteractive() const override { return true; }

  protected:
    explicit DisplayObjectContainer(NodeKind kind) : DisplayObject(kind) {}

  private:
    void setStageRecursive(Stage* stage) override;
    std::vector<Ref<DisplayObject>> children_;
    bool mouseChildren_ = true;
};

}  // namespace rt
