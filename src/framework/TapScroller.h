#pragma once
// A fixed window onto one content object of any size, dragged vertically, horizontally or
// both: start threshold, square-root rubber band past the edges, a glide after the release and
// scroll bars. Nothing is virtualised; the content moves as a whole.

#include "runtime/core/RefCounted.h"
#include "runtime/core/Registration.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

class TapScroller : public rt::Sprite {
  public:
    TapScroller(rt::Ref<rt::DisplayObject> content, double width, double height);

    rt::DisplayObject* content() const { return _content.get(); }

    /// Starts listening for presses, frames and leaving the stage.
    void start();
    /// Stops listening for all of these and for moves and releases.
    void stop();

    /// The horizontal scroll as a fraction of the content's spare width.
    double percentX() const;
    void setPercentX(double fraction);

    bool dragging() const { return dragging_; }
    void setDragging(bool on) { dragging_ = on; }

    const rt::Sprite& verticalBar() const { return *verticalBar_; }
    const rt::Sprite& horizontalBar() const { return *horizontalBar_; }

    /// Drag threshold on each axis, and the axes that scroll; read at each move and frame.
    double scrollFactor = 10;
    bool useVertical = true;
    bool useHorizontal = true;

  private:
    enum Axis { X = 0, Y = 1 };
    struct Motion {
        double press = 0;     // pointer at the press
        double atPress = 0;   // content position at the press
        double lowest = 0;    // displacement that brings the far edges together
        double highest = 0;   // displacement that brings the near edges together
        double previous = 0;  // last pointer position of the drag
        double step = 0;      // last move of the pointer
        double glide = 0;     // content movement per frame after the release
    };

    void onPress(rt::MouseEvent& event);
    void onMove(rt::MouseEvent& event);
    void onRelease(rt::MouseEvent& event);
    void onFrame(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);

    void stopFollowing();
    void drawHorizontalBar();
    void drawVerticalBar();
    void placeVerticalBar();
    void placeHorizontalBar();
    void fadeHorizontalBar(int tenths);
    void settle(Axis axis);
    void setContentTouchable(bool on);

    bool uses(Axis axis) const { return axis == X ? useHorizontal : useVertical; }
    double position(Axis axis) const;
    void setPosition(Axis axis, double value);
    double windowSize(Axis axis) const { return axis == X ? width_ : height_; }
    double contentSize(Axis axis) const;
    /// The pointer in the panel's coordinates.
    rt::Point pointer(const rt::MouseEvent& event) const;
    static double along(rt::Point point, Axis axis) { return axis == X ? point.x : point.y; }

    rt::Ref<rt::DisplayObject> _content;
    double width_;
    double height_;
    rt::Ref<rt::Sprite> verticalBar_;
    rt::Ref<rt::Sprite> horizontalBar_;
    int horizontalBarTenths_ = 10;  // the bar's opacity, in exact tenths
    Motion motion_[2];
    bool dragging_ = false;
    bool following_ = false;
    rt::Registration stageMove_;
    rt::Registration stageRelease_;
};
