/*
 * Keeps an ordered list of children and the links that go with it: each child's parent pointer,
 * its stage and the change stamps. Adding first detaches the child from its old parent, then
 * inserts it, links it, sends ADDED and passes the stage down. Removing sends its events while the
 * child is still linked and unlinks it last. Listeners run in the middle of both and may alter the
 * tree, so Refs and fresh lookups protect the steps that follow.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/display/Stage.h"

namespace rt {

DisplayObject* DisplayObjectContainer::addChild(Ref<DisplayObject> child) {
    int index = numChildren();
    // A child already here is taken out before it is inserted again, so the end lies one lower:
    // with three children, the last place is 2.
    if (child && child->parent() == this) {
        --index;
    }
    return addChildAt(std::move(child), index);
}

DisplayObject* DisplayObjectContainer::addChildAt(Ref<DisplayObject> child, int index) {
    if (!child) {
        throw std::invalid_argument("addChildAt: the child is null");
    }
    // Either case would close a loop in the parent chain, and the walks up to the root would not
    // end.
    if (child.get() == this ||
        (child->isContainer() &&
         static_cast<DisplayObjectContainer*>(child.get())->contains(this))) {
        throw std::invalid_argument("addChildAt: a container cannot hold itself or its parent");
    }
    if (child->parent()) {
        child->parent()->removeChild(child.get());
    }
    // Checked after the removal, so for a child moved within this container the index counts the
    // others: of three children, 0 to 2 are accepted.
    if (index < 0 || index > numChildren()) {
        throw std::out_of_range("addChildAt: index out of range");
    }
    children_.insert(children_.begin() + index, child);
    child->setParent(this);
    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    if (stage()) {
        child->setStageRecursive(stage());
    }
    return child.get();
}

Ref<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    int index = getChildIndex(child);
    if (index < 0) {
        throw std::invalid_argument("removeChild: the object is not a child of this container");
    }
    return removeChildAt(index);
}

Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        throw std::out_of_range("removeChildAt: index out of range");
    }
    Ref<DisplayObject> child = children_[index];
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    if (child->stage()) {
        child->setStageRecursive(nullptr);
    }
    // A listener may have moved the child meanwhile.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->setParent(nullptr);
        // setParent(nullptr) stamps only the child, so the container it left is marked here.
        changed();
    }
    return child;
}

void DisplayObjectContainer::removeChildren() {
    while (numChildren() > 0) {
        removeChildAt(numChildren() - 1);
    }
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) {
        throw std::out_of_range("getChildAt: index out of range");
    }
    return children_[index].get();
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& child : children_) {
        if (child->name() == name) {
            return child.get();
        }
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (children_[i].get() == child) {
            return i;
        }
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int current = getChildIndex(child);
    if (current < 0) {
        throw std::invalid_argument("setChildIndex: the object is not a child of this container");
    }
    if (index < 0 || index >= numChildren()) {
        throw std::out_of_range("setChildIndex: index out of range");
    }
    // Erasing may drop the last Ref, so one is held until the child is back. The index is the
    // final position: moving A to 2 in A, B, C, D gives B, C, A, D.
    Ref<DisplayObject> keep = children_[current];
    children_.erase(children_.begin() + current);
    children_.insert(children_.begin() + index, keep);
    changed();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent()) {
        if (o == this) {
            return true;
        }
    }
    return false;
}

Rect DisplayObjectContainer::localBounds() const {
    Rect r = contentBounds();
    for (const auto& child : children_) {
        if (child->visible()) {
            r = r.united(child->matrix().applyBounds(child->localBounds()));
        }
    }
    // Clipped after the union, so children that stick out of the scroll rectangle do not enlarge
    // the bounds.
    if (scrollRect()) {
        r = r.intersected(*scrollRect());
    }
    return r;
}

void DisplayObjectContainer::setStageRecursive(Stage* stage) {
    if (this->stage() == stage) {
        return;
    }
    Ref<DisplayObject> keep(this);
    DisplayObject::setStageRecursive(stage);
    // Copied after this object's own events, so children added by a listener are included; those
    // that already have the stage return at once. The parent test skips children that a sibling's
    // listener removed during the loop.
    std::vector<Ref<DisplayObject>> children = children_;
    for (auto& child : children) {
        if (child->parent() == this) {
            static_cast<DisplayObject*>(child.get())->setStageRecursive(stage);
        }
    }
}

}  // namespace rt
