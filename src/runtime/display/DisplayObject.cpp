/*
 * Holds the state of one node in the display tree and derives its transforms, bounds and hit tests
 * on demand by walking the raw parent pointers. Setters that alter the picture end in changed(),
 * which stamps the node and its ancestors from one scene-wide counter, so a drawer can tell which
 * subtrees moved. Containers call setParent() and setStageRecursive() to link a node in, and the
 * stage events are sent from there. Events climb the same parent chain, held by Refs while
 * listeners run.
 */
#include "runtime/display/DisplayObject.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

namespace rt {

DisplayObject::DisplayObject() : DisplayObject(NodeKind::PLAIN) {}

// A new object counts as changed: nothing drawn before knows it.
DisplayObject::DisplayObject(NodeKind kind) : kind_(kind), changeStamp_(++sceneVersion_) {}

// The mask may outlive this object, so its raw back pointer is cleared. Both frame lists,
// enter-frame (false) and render (true), must forget the object as well.
DisplayObject::~DisplayObject() {
    if (mask_) {
        mask_->maskOf_ = nullptr;
    }
    Stage::removeFrameListener(this, false);
    Stage::removeFrameListener(this, true);
}

// One stamp serves the whole path to the root, so an ancestor's stamp is never older than that of
// a change just made below it.
void DisplayObject::changed() {
    std::uint64_t stamp = ++sceneVersion_;
    for (DisplayObject* o = this; o; o = o->parent_) {
        o->changeStamp_ = stamp;
    }
}

void DisplayObject::setX(double v) {
    if (x_ != v) {
        x_ = v;
        changed();
    }
}
void DisplayObject::setY(double v) {
    if (y_ != v) {
        y_ = v;
        changed();
    }
}
void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}
void DisplayObject::setScaleX(double v) {
    if (scaleX_ != v) {
        scaleX_ = v;
        changed();
    }
}
void DisplayObject::setScaleY(double v) {
    if (scaleY_ != v) {
        scaleY_ = v;
        changed();
    }
}
void DisplayObject::setScale(double v) {
    setScaleX(v);
    setScaleY(v);
}
void DisplayObject::setRotation(double degrees) {
    if (rotation_ != degrees) {
        rotation_ = degrees;
        changed();
    }
}
void DisplayObject::setAlpha(double v) {
    if (alpha_ != v) {
        alpha_ = v;
        changed();
    }
}
void DisplayObject::setVisible(bool v) {
    if (visible_ != v) {
        visible_ = v;
        changed();
    }
}

// Measured after scale and rotation, so a 100 by 50 object turned 90 degrees is about 50 wide.
double DisplayObject::width() const {
    return matrix().applyBounds(localBounds()).width;
}
double DisplayObject::height() const {
    return matrix().applyBounds(localBounds()).height;
}

// The natural width is taken before scaling, so the old scale does not matter: 200 on a natural
// 100 sets scaleX to 2. Empty bounds leave the scale alone, as there is nothing to divide by.
void DisplayObject::setWidth(double w) {
    double natural = localBounds().width;
    if (natural > 0) {
        setScaleX(w / natural);
    }
}

void DisplayObject::setHeight(double h) {
    double natural = localBounds().height;
    if (natural > 0) {
        setScaleY(h / natural);
    }
}

void DisplayObject::setScrollRect(std::optional<Rect> r) {
    scrollRect_ = r;
    changed();
}

void DisplayObject::setMask(Ref<DisplayObject> mask) {
    // Objects that become or stop being masks stop or start being drawn.
    if (mask_) {
        // Cleared before the assignment below, which may release the last Ref to the old mask. It
        // also lets the same mask be set again without looking like one taken from another object.
        mask_->maskOf_ = nullptr;
        mask_->changed();
    }
    mask_ = std::move(mask);
    if (mask_) {
        if (mask_->maskOf_) {
            mask_->maskOf_->mask_ = nullptr;  // an object masks one other at a time
            mask_->maskOf_->changed();
        }
        mask_->maskOf_ = this;
        mask_->changed();
    }
    changed();
}

Ref<DisplayObjectContainer> DisplayObject::parentRef() const {
    return Ref(parent_);
}

// A local point is shifted by the scroll offset first, then scaled, rotated and moved. With x 100
// and a scroll rectangle starting at 30, local x 30 shows at 100 whatever the scale.
Matrix DisplayObject::matrix() const {
    double cs = 1, sn = 0;
    if (rotation_ != 0) {
        double radians = rotation_ * std::numbers::pi / 180.0;
        cs = std::cos(radians);
        sn = std::sin(radians);
    }
    Matrix m{cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_};
    if (scrollRect_) {
        m = m.after(Matrix{1, 0, 0, 1, -scrollRect_->x, -scrollRect_->y});
    }
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_) {
        m = p->matrix().after(m);
    }
    return m;
}

Point DisplayObject::localToGlobal(Point p) const {
    return concatenatedMatrix().apply(p);
}
Point DisplayObject::globalToLocal(Point p) const {
    return concatenatedMatrix().inverted().apply(p);
}

Rect DisplayObject::localBounds() const {
    Rect r = contentBounds();
    if (scrollRect_) {
        r = r.intersected(*scrollRect_);
    }
    return r;
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix toStage = concatenatedMatrix();
    // The two transforms are joined before the box is taken; boxing in stage space first would
    // enlarge the result under rotation. Both objects need a common root for the answer to mean
    // anything.
    Matrix toSpace = space ? space->concatenatedMatrix().inverted().after(toStage) : toStage;
    return toSpace.applyBounds(localBounds());
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    Point local = globalToLocal({stageX, stageY});
    if (!shapeFlag) {
        return localBounds().contains(local.x, local.y);
    }
    // Tested before the children, so a point outside the scroll rectangle rules out the whole
    // subtree. The bounds branch above needs no such test, as localBounds() is already clipped.
    if (scrollRect_ && !scrollRect_->contains(local.x, local.y)) {
        return false;
    }
    if (hitTestContent(local)) {
        return true;
    }
    if (isContainer()) {
        for (const auto& child : static_cast<const DisplayObjectContainer*>(this)->children()) {
            if (child->visible() && child->hitTestPoint(stageX, stageY, true)) {
                return true;
            }
        }
    }
    return false;
}

bool DisplayObject::dispatchEvent(Event& event) {
    Ref<DisplayObject> keep(this);
    setTarget(event, this);
    if (!event.bubbles()) {
        notifyListeners(event);
        return !event.isDefaultPrevented();
    }
    // Hold the whole chain: a listener may remove an object from the tree mid-dispatch.
    std::vector<Ref<DisplayObject>> chain;
    for (DisplayObject* o = this; o; o = o->parent_) {
        chain.emplace_back(o);
    }
    for (auto& object : chain) {
        object->notifyListeners(event);
        if (event.isPropagationStopped()) {
            break;
        }
    }
    return !event.isDefaultPrevented();
}

void DisplayObject::listenerAdded(const std::string& type) {
    if (type == Event::ENTER_FRAME || type == Event::RENDER) {
        Stage::addFrameListener(this, type == Event::RENDER);
    }
}

void DisplayObject::listenersEmptied(const std::string& type) {
    if (type == Event::ENTER_FRAME || type == Event::RENDER) {
        Stage::removeFrameListener(this, type == Event::RENDER);
    }
}

// The stamp climbs through the new parent only; the old one must be marked by its container.
void DisplayObject::setParent(DisplayObjectContainer* parent) {
    parent_ = parent;
    changed();
}

// Handles this object alone; containers override it to go on to their children. The removal event
// precedes clearing stage_ and the added event follows setting it, so listeners see the stage in
// both.
void DisplayObject::setStageRecursive(Stage* stage) {
    if (stage_ == stage) {
        return;
    }
    Ref<DisplayObject> keep(this);
    if (stage_) {
        // Sent while the object still reads its stage.
        Event removed(Event::REMOVED_FROM_STAGE);
        dispatchEvent(removed);
        stage_ = nullptr;
    }
    if (stage) {
        stage_ = stage;
        Event added(Event::ADDED_TO_STAGE);
        dispatchEvent(added);
    }
}

}  // namespace rt
