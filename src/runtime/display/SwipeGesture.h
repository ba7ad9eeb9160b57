#pragma once
// Recognises horizontal swipes on one display object. A swipe is a press on the object (or on
// one of its children) and a release anywhere on the stage at most `maxMillis` later (by the
// times the input happened, not the frames that deliver it), whose
// horizontal distance from the press is at least `minDistance` stage pixels and larger than
// the vertical one. Vertical drags and slow moves are no swipe. `swiped` carries the release's
// horizontal offset from the press in stage pixels: negative for a swipe to the left.

#include "runtime/core/RefCounted.h"
#include "runtime/core/Registration.h"
#include "runtime/core/Signal.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Stage.h"

namespace rt {

class SwipeGesture : public RefCounted {
  public:
    static constexpr double DEFAULT_MIN_DISTANCE = 40;
    static constexpr Millis DEFAULT_MAX_MILLIS = 500;

    explicit SwipeGesture(DisplayObject& target, double minDistance = DEFAULT_MIN_DISTANCE,
                          Millis maxMillis = DEFAULT_MAX_MILLIS);
    SwipeGesture(const SwipeGesture&) = delete;
    SwipeGesture& operator=(const SwipeGesture&) = delete;

    double minDistance() const { return minDistance_; }
    Millis maxMillis() const { return maxMillis_; }

    Signal<double> swiped;

  private:
    void onPress(MouseEvent& event);
    void onRelease(MouseEvent& event);

    WeakRef<DisplayObject> target_;
    Registration targetPress_;
    Registration stageRelease_;
    double minDistance_;
    Millis maxMillis_;
    Point pressPoint_;
    Millis pressTime_ = 0;
};

}  // namespace rt
