/*
 * Routes host input and frame ticks to objects of the display tree. Pointer calls hit-test the
 * tree front to back, update the hovered object and then send the event, while key and text calls
 * go to the focused object. Focus, hover and press are weak references, so the stage keeps none of
 * those objects alive and each use must lock them first. Frame listeners sit in two lists shared
 * by every stage, and runFrameEvents() walks copies of them.
 */
#include "runtime/display/Stage.h"

#include <algorithm>
#include <optional>

#include "runtime/core/Guard.h"

namespace rt {

namespace {

// Raw pointers that own nothing: an object must be removed before it is destroyed, because
// runFrameEvents() builds weak references from these entries.
struct FrameListeners {
    std::vector<DisplayObject*> enterFrame;
    std::vector<DisplayObject*> render;
};

FrameListeners& frameListeners() {
    // Never destroyed: objects torn down at exit may still reach it.
    static FrameListeners* listeners = new FrameListeners();
    return *listeners;
}

std::vector<DisplayObject*>& listFor(bool render) {
    return render ? frameListeners().render : frameListeners().enterFrame;
}

/// Result of a pointer hit test: whether anything was hit, and the object that takes the event
/// (null while the hit object leaves it to an ancestor).
struct Hit {
    DisplayObject* target = nullptr;
};

// Three outcomes: nullopt is a miss, so the search goes on with what lies behind; a Hit with a
// target ends it; a Hit with a null target also ends it, but lets the nearest willing ancestor
// take the event.
std::optional<Hit> findHit(DisplayObject* object, Point stagePoint) {
    if (!object->visible()) {
        return std::nullopt;
    }
    Point local = object->globalToLocal(stagePoint);
    // The scroll rectangle is tested in the object's own coordinates, the mask below in stage
    // coordinates. Failing either one hides the whole subtree from the pointer.
    if (object->scrollRect() && !object->scrollRect()->contains(local.x, local.y)) {
        return std::nullopt;
    }
    if (object->mask() && !object->mask()->hitTestPoint(stagePoint.x, stagePoint.y, true)) {
        return std::nullopt;
    }
    bool takes = object->isInteractive() && object->mouseEnabled();
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(object)) {
        const auto& children = container->children();
        // Later children lie in front, so the walk runs backwards and the first hit wins.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto hit = findHit(it->get(), stagePoint)) {
                // The container replaces the child's answer when it keeps events from its children
                // or when no descendant took the hit. If it cannot take events either, the target
                // stays null and its own parent decides.
                if (!container->mouseChildren() || !hit->target) {
                    hit->target = takes ? object : nullptr;
                }
                return hit;
            }
        }
        // The container's own drawing lies under its children, so it is tried after all of them
        // have missed.
        if (container->hitTestContent(local)) {
            return Hit{takes ? object : nullptr};
        }
        return std::nullopt;
    }
    if (!object->hitTestContent(local)) {
        return std::nullopt;
    }
    if (object->isInteractive() && !object->mouseEnabled()) {
        return std::nullopt;  // an interactive object switched off lets presses through
    }
    return Hit{takes ? object : nullptr};
}

}  // namespace

// The stage counts as being on itself, so the `stage() != this` checks also accept it as a focus
// target.
Stage::Stage(int width, int height) : width_(width), height_(height) {
    stage_ = this;
}

Stage::~Stage() {
    // Objects still held elsewhere outlive the stage as objects off any stage.
    for (const auto& child : children()) {
        detach(child.get());
    }
}

// Clears the back pointer through the whole subtree; otherwise surviving objects would point at a
// destroyed stage. It sends no events.
void Stage::detach(DisplayObject* object) {
    object->stage_ = nullptr;
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(object)) {
        for (const auto& child : container->children()) {
            detach(child.get());
        }
    }
}

// The new size is stored before the event goes out, so listeners read it from the stage. The event
// is sent even when the size is the same.
void Stage::resize(int width, int height) {
    width_ = width;
    height_ = height;
    changed();
    Event event(Event::RESIZE);
    dispatchEvent(event);
}

void Stage::setFocus(DisplayObject* object) {
    Ref<DisplayObject> old = focus_.lock();
    if (old.get() == object) {
        return;
    }
    // Stored before either event, so a FOCUS_OUT listener that asks for focus() already sees the
    // new object. The strong reference in `old` keeps the previous one alive during its event.
    focus_ = WeakRef<DisplayObject>(object);
    if (old) {
        FocusEvent out(FocusEvent::FOCUS_OUT, true);
        old->dispatchEvent(out);
    }
    if (object) {
        FocusEvent in(FocusEvent::FOCUS_IN, true);
        object->dispatchEvent(in);
    }
}

// Registering twice has no effect, so an object gets one event per frame however often it asks.
void Stage::addFrameListener(DisplayObject* object, bool render) {
    auto& list = listFor(render);
    if (std::find(list.begin(), list.end(), object) == list.end()) {
        list.push_back(object);
    }
}

void Stage::removeFrameListener(DisplayObject* object, bool render) {
    std::erase(listFor(render), object);
}

bool Stage::wantsFrames() const {
    return renderRequested_ || !frameListeners().enterFrame.empty();
}

void Stage::runFrameEvents() {
    // Holds the stage until the call ends, since a listener may drop the last outside reference to
    // it. The input methods below do the same.
    Ref<Stage> keep(this);
    // Listeners may come and go during the broadcast: walk weak copies.
    std::vector<WeakRef<DisplayObject>> targets(frameListeners().enterFrame.begin(),
                                                frameListeners().enterFrame.end());
    for (auto& weak : targets) {
        if (auto object = weak.lock()) {
            guarded([&] {
                Event event(Event::ENTER_FRAME);
                object->dispatchEvent(event);
            });
        }
    }
    if (!renderRequested_) {
        return;
    }
    // Cleared before the broadcast, so an invalidate() from a RENDER listener asks for the next
    // frame. One made during ENTER_FRAME is still served in this run, because the flag is tested
    // after that broadcast.
    renderRequested_ = false;
    std::vector<WeakRef<DisplayObject>> renders(frameListeners().render.begin(),
                                                frameListeners().render.end());
    for (auto& weak : renders) {
        auto object = weak.lock();
        if (object && object->stage() == this) {
            guarded([&] {
                Event event(Event::RENDER);
                object->dispatchEvent(event);
            });
        }
    }
}

// Never returns null: a miss, or a hit that nobody takes, falls back to the stage.
DisplayObject* Stage::pointerTarget(double x, double y) {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (auto hit = findHit(it->get(), {x, y})) {
            return hit->target ? hit->target : this;
        }
    }
    return this;
}

void Stage::sendPointer(const std::string& type, DisplayObject* target, double x, double y,
                        Millis time) {
    MouseEvent event(type, x, y, target->globalToLocal({x, y}), time);
    target->dispatchEvent(event);
}

void Stage::updateOver(DisplayObject* target, double x, double y, Millis time) {
    Ref<DisplayObject> old = over_.lock();
    if (old.get() == target) {
        return;
    }
    // Updated before the events, so a nested pointer call from a listener compares against the new
    // object.
    over_ = WeakRef<DisplayObject>(target);
    if (old) {
        sendPointer(MouseEvent::MOUSE_OUT, old.get(), x, y, time);
    }
    sendPointer(MouseEvent::MOUSE_OVER, target, x, y, time);
}

void Stage::pointerDown(double x, double y, Millis time) {
    Ref<Stage> keep(this);
    // A strong reference, because a MOUSE_OVER listener may remove the target before MOUSE_DOWN is
    // sent.
    Ref<DisplayObject> target(pointerTarget(x, y));
    pointerDown_ = true;
    pressed_ = WeakRef<DisplayObject>(target.get());
    updateOver(target.get(), x, y, time);
    sendPointer(MouseEvent::MOUSE_DOWN, target.get(), x, y, time);
}

void Stage::pointerMove(double x, double y, Millis time) {
    Ref<Stage> keep(this);
    Ref<DisplayObject> target(pointerTarget(x, y));
    updateOver(target.get(), x, y, time);
    sendPointer(MouseEvent::MOUSE_MOVE, target.get(), x, y, time);
}

void Stage::pointerUp(double x, double y, Millis time) {
    Ref<Stage> keep(this);
    Ref<DisplayObject> target(pointerTarget(x, y));
    Ref<DisplayObject> pressed = pressed_.lock();
    pointerDown_ = false;
    // The press ends before any listener runs; the local `pressed` still holds the object for the
    // click test.
    pressed_ = {};
    sendPointer(MouseEvent::MOUSE_UP, target.get(), x, y, time);
    // A click needs press and release on the same object. Pressing one button and releasing over
    // another sends MOUSE_UP to the second and no CLICK.
    if (pressed && pressed == target) {
        sendPointer(MouseEvent::CLICK, target.get(), x, y, time);
    }
}

bool Stage::keyDown(std::uint32_t keyCode, bool ctrl) {
    Ref<Stage> keep(this);
    Ref<DisplayObject> target = focus_.lock();
    // A focused object that has died or left this stage gets no keys; the stage takes them
    // instead. textInput() drops the text in that case.
    if (!target || target->stage() != this) {
        target = Ref<DisplayObject>(this);
    }
    KeyboardEvent event(KeyboardEvent::KEY_DOWN, keyCode, ctrl);
    return target->dispatchEvent(event);
}

void Stage::keyUp(std::uint32_t keyCode) {
    Ref<Stage> keep(this);
    Ref<DisplayObject> target = focus_.lock();
    if (!target || target->stage() != this) {
        target = Ref<DisplayObject>(this);
    }
    KeyboardEvent event(KeyboardEvent::KEY_UP, keyCode);
    target->dispatchEvent(event);
}

void Stage::textInput(const std::string& utf8) {
    Ref<DisplayObject> target = focus_.lock();
    if (!target || target->stage() != this) {
        return;
    }
    TextEvent event(TextEvent::TEXT_INPUT, utf8);
    target->dispatchEvent(event);
}

}  // namespace rt
