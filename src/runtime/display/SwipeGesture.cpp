#include "runtime/display/SwipeGesture.h"

#include <cmath>

namespace rt {

SwipeGesture::SwipeGesture(DisplayObject& target, double minDistance, Millis maxMillis)
    : target_(&target), minDistance_(minDistance), maxMillis_(maxMillis) {
    target.addEventListener(MouseEvent::MOUSE_DOWN, this, &SwipeGesture::onPress);
}

// The target or the stage may be the one being destroyed (and destroying this), so they are
// not locked here: a Ref to an object whose count reached 0 would delete it twice.
SwipeGesture::~SwipeGesture() {
    if (Stage* stage = releaseStage_.get(); stage && stage->refCount() > 0) {
        stage->removeEventListener(MouseEvent::MOUSE_UP, this, &SwipeGesture::onRelease);
    }
    if (DisplayObject* target = target_.get(); target && target->refCount() > 0) {
        target->removeEventListener(MouseEvent::MOUSE_DOWN, this, &SwipeGesture::onPress);
    }
}

void SwipeGesture::onPress(MouseEvent& event) {
    Ref<DisplayObject> target = target_.lock();
    Stage* stage = target ? target->stage() : nullptr;
    if (!stage) {
        return;
    }
    stopListeningForRelease();
    pressPoint_ = {event.stageX, event.stageY};
    pressTime_ = event.time;
    // The release counts wherever it lands, so the stage hears it.
    releaseStage_ = stage;
    stage->addEventListener(MouseEvent::MOUSE_UP, this, &SwipeGesture::onRelease);
}

void SwipeGesture::onRelease(MouseEvent& event) {
    stopListeningForRelease();
    const double dx = event.stageX - pressPoint_.x;
    const double dy = event.stageY - pressPoint_.y;
    const bool quick = event.time - pressTime_ <= maxMillis_;
    if (quick && std::fabs(dx) >= minDistance_ && std::fabs(dx) > std::fabs(dy)) {
        swiped.dispatch(dx);
    }
}

void SwipeGesture::stopListeningForRelease() {
    if (Ref<Stage> stage = releaseStage_.lock()) {
        stage->removeEventListener(MouseEvent::MOUSE_UP, this, &SwipeGesture::onRelease);
    }
    releaseStage_ = {};
}

}  // namespace rt
