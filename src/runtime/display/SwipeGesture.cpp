/*
 * Turns a press on the target and the next release on its stage into a `swiped` signal. onPress()
 * records place and time and starts listening on the stage; onRelease() ends that listening and
 * measures.
 */
#include "runtime/display/SwipeGesture.h"

#include <cmath>

namespace rt {

SwipeGesture::SwipeGesture(DisplayObject& target, double minDistance, Millis maxMillis)
    : target_(&target), minDistance_(minDistance), maxMillis_(maxMillis) {
    targetPress_ = target.listen(MouseEvent::MOUSE_DOWN, this, &SwipeGesture::onPress);
}

void SwipeGesture::onPress(MouseEvent& event) {
    Ref<DisplayObject> target = target_.lock();
    Stage* stage = target ? target->stage() : nullptr;
    if (!stage) {
        return;
    }
    stageRelease_.reset();
    pressPoint_ = {event.stageX, event.stageY};
    pressTime_ = event.time;
    // The release counts wherever it lands, so the stage hears it.
    stageRelease_ = stage->listen(MouseEvent::MOUSE_UP, this, &SwipeGesture::onRelease);
}

void SwipeGesture::onRelease(MouseEvent& event) {
    stageRelease_.reset();
    const double dx = event.stageX - pressPoint_.x;
    const double dy = event.stageY - pressPoint_.y;
    const bool quick = event.time - pressTime_ <= maxMillis_;
    // With a minimum of 40, an offset of (-60, 20) dispatches -60, while (50, 50) dispatches
    // nothing because a tie is not horizontal.
    if (quick && std::fabs(dx) >= minDistance_ && std::fabs(dx) > std::fabs(dy)) {
        swiped.dispatch(dx);
    }
}

}  // namespace rt
