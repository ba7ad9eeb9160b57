/*
 * Shows a clipped window onto one content object and moves that object with the pointer. A press
 * records the starting point and limits of both axes, moves turn the pointer's displacement into a
 * content position, and a release hands the last step over as a glide. While dragging_ is set the
 * moves own the position; otherwise the frame handler glides each axis or springs it back to its
 * edge. Content positions run from 0 at the near edge down to window size minus content size at
 * the far one.
 */
#include "framework/TapScroller.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t BAR_COLOR = 0xB4C1CF;
constexpr double BAR_ALPHA = 0.7;
constexpr double BAR_THICKNESS = 6;
constexpr double BAR_CORNER = 8;
// Share of an overshoot left after each frame: 50 past the near edge becomes 40, then 32.
constexpr double KEPT_PER_FRAME = 0.8;
// Share of the glide's speed left after each frame: 20 becomes 19, then 18.05.
constexpr double GLIDE_KEPT = 0.95;
// Part of the far edge's gap closed per frame: a gap of 50 shrinks by 10, then by 8.
constexpr double GAP_DIVISOR = 5;

}  // namespace

TapScroller::TapScroller(rt::Ref<rt::DisplayObject> content, double width, double height)
    : _content(std::move(content)),
      width_(width),
      height_(height),
      verticalBar_(rt::make<rt::Sprite>()),
      horizontalBar_(rt::make<rt::Sprite>()) {
    // Transparent, so that a press anywhere in the window reaches the panel.
    graphics().beginFill(0x000000, 0);
    graphics().drawRect(0, 0, width_, height_);
    graphics().endFill();
    addChild(_content);
    setScrollRect(rt::Rect{0, 0, width_, height_});
    verticalBar_->setX(width_ - 10);
    horizontalBar_->setY(height_ - 15);
    addChild(verticalBar_);
    addChild(horizontalBar_);
}

void TapScroller::start() {
    motion_[X].glide = motion_[Y].glide = 0;
    dragging_ = false;
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TapScroller::onPress);
    addEventListener(rt::Event::ENTER_FRAME, this, &TapScroller::onFrame);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &TapScroller::onRemovedFromStage);
}

// Goes through stopFollowing() as well, so a press in progress also lets go of its listeners on
// the stage.
void TapScroller::stop() {
    removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TapScroller::onPress);
    removeEventListener(rt::Event::ENTER_FRAME, this, &TapScroller::onFrame);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &TapScroller::onRemovedFromStage);
    stopFollowing();
}

double TapScroller::percentX() const {
    return -_content->x() / (contentSize(X) - width_);
}

// Ends any drag and glide first, or the next move or frame would shift the content away again.
// With content 500 wide in a window of 200, a fraction of 0.5 puts it at -150.
void TapScroller::setPercentX(double fraction) {
    motion_[X].glide = 0;
    dragging_ = false;
    stopFollowing();
    _content->setX(-(contentSize(X) - width_) * fraction);
}

rt::Point TapScroller::pointer(const rt::MouseEvent& event) const {
    return globalToLocal({event.stageX, event.stageY});
}

double TapScroller::position(Axis axis) const {
    return axis == X ? _content->x() : _content->y();
}

void TapScroller::setPosition(Axis axis, double value) {
    if (axis == X) {
        _content->setX(value);
    } else {
        _content->setY(value);
    }
}

double TapScroller::contentSize(Axis axis) const {
    return axis == X ? _content->width() : _content->height();
}

void TapScroller::onPress(rt::MouseEvent& event) {
    stopFollowing();
    // The stage's listeners keep the drag going when the pointer leaves the panel.
    if (rt::Stage* stage = this->stage()) {
        stageMove_ = stage->listen(rt::MouseEvent::MOUSE_MOVE, this, &TapScroller::onMove);
        stageRelease_ = stage->listen(rt::MouseEvent::MOUSE_UP, this, &TapScroller::onRelease);
    }
    // Moves over the panel are taken here, before they bubble to the stage's listeners.
    addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &TapScroller::onMove);
    addEventListener(rt::MouseEvent::MOUSE_UP, this, &TapScroller::onRelease);
    following_ = true;
    rt::Point at = pointer(event);
    for (Axis axis : {X, Y}) {
        Motion& m = motion_[axis];
        m.glide = 0;
        m.press = m.previous = along(at, axis);
        m.atPress = position(axis);
        // Limits of the displacement from this press. Content of 500 in a window of 200, pressed
        // at -100, may move by 100 (to 0) down to -200 (to -300). For content smaller than the
        // window, std::min keeps lowest from rising above highest.
        m.highest = -m.atPress;
        m.lowest = std::min(-m.atPress, windowSize(axis) - contentSize(axis) - m.atPress);
    }
    drawHorizontalBar();
}

void TapScroller::onMove(rt::MouseEvent& event) {
    // Without this the stage's listener would handle the same move again, find previous already
    // equal to now and set step to 0, which would lose the glide.
    if (event.currentTarget() == this) {
        event.stopPropagation();
    }
    rt::Point at = pointer(event);
    // Passing the threshold on one used axis starts the drag for both. Displacement counts from
    // the press, so with a scrollFactor of 10 a move to 11 shifts the content by the full 11.
    if (!dragging_) {
        for (Axis axis : {X, Y}) {
            double d = along(at, axis) - motion_[axis].press;
            if (uses(axis) && std::abs(d) > scrollFactor) {
                dragging_ = true;
            }
        }
    }
    for (Axis axis : {X, Y}) {
        Motion& m = motion_[axis];
        double now = along(at, axis);
        if (!dragging_) {
            m.previous = now;  // so the first step of a drag is the move before it
            continue;
        }
        m.step = now - m.previous;
        m.previous = now;
        if (!uses(axis)) {
            continue;
        }
        double d = now - m.press;
        // Past a limit only the square root of the excess counts: 25 too far moves the content 5
        // beyond the edge.
        if (d < m.lowest) {
            d = m.lowest - std::sqrt(m.lowest - d);
        } else if (d > m.highest) {
            d = m.highest + std::sqrt(d - m.highest);
        }
        setPosition(axis, m.atPress + d);
    }
}

// Acts only while a press is being followed, so a release delivered twice changes nothing the
// second time. A press that never became a drag leaves no glide.
void TapScroller::onRelease(rt::MouseEvent&) {
    if (!following_) {
        return;
    }
    stopFollowing();
    if (dragging_) {
        for (Axis axis : {X, Y}) {
            if (uses(axis)) {
                motion_[axis].glide = motion_[axis].step;
            }
        }
        dragging_ = false;
    }
}

void TapScroller::stopFollowing() {
    following_ = false;
    removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &TapScroller::onMove);
    removeEventListener(rt::MouseEvent::MOUSE_UP, this, &TapScroller::onRelease);
    stageMove_.reset();
    stageRelease_.reset();
}

// The vertical bar is redrawn each frame, so it follows content that changes height. During a drag
// the content's children get no mouse input.
void TapScroller::onFrame(rt::Event&) {
    drawVerticalBar();
    if (!dragging_) {
        settle(Y);
        settle(X);
        return;
    }
    setContentTouchable(false);
    placeVerticalBar();
    if (useHorizontal) {
        fadeHorizontalBar(1);
        placeHorizontalBar();
    }
}

// Moves one axis by a frame. Outside its range the glide is dropped and the content eases back;
// inside, it glides on until the speed is 1 or less.
void TapScroller::settle(Axis axis) {
    if (!uses(axis)) {
        return;
    }
    Motion& m = motion_[axis];
    double p = position(axis);
    double w = windowSize(axis);
    double c = contentSize(axis);
    if (p > 0) {
        m.glide = 0;
        p *= KEPT_PER_FRAME;
        // Multiplying alone would only creep towards 0, so the last bit is snapped.
        if (p < 1) {
            p = 0;
        }
    } else if (c >= w && p < w - c) {
        m.glide = 0;
        // Window 200, content 500 and position -350 give a gap of 50, so this frame ends at -340.
        // A gap of 1 or less closes at once.
        double gap = w - c - p;
        if (gap > 1) {
            gap /= GAP_DIVISOR;
        }
        p += gap;
    } else if (c < w && p < 0) {
        m.glide = 0;
        p *= KEPT_PER_FRAME;
        if (p > -1) {
            p = 0;
        }
    }
    if (std::abs(m.glide) > 1) {
        // This step may overshoot an edge; the next frame's checks above then bring the content
        // back.
        p += m.glide;
        m.glide *= GLIDE_KEPT;
    } else {
        m.glide = 0;
        setContentTouchable(true);
    }
    setPosition(axis, p);
    if (axis == X) {
        if (m.glide != 0) {
            fadeHorizontalBar(1);
            placeHorizontalBar();
        } else {
            fadeHorizontalBar(-1);
        }
    }
}

// Called at a press, so the bar's length reflects the content's width at that moment: 200 of 500
// gives a bar of 80.
void TapScroller::drawHorizontalBar() {
    rt::Graphics& g = horizontalBar_->graphics();
    g.clear();
    double c = contentSize(X);
    if (!useHorizontal || c <= 0) {
        return;
    }
    g.beginFill(BAR_COLOR, BAR_ALPHA);
    g.drawRoundRect(0, 2, width_ * std::max(0.0, width_ / c), BAR_THICKNESS, BAR_CORNER,
                    BAR_CORNER);
    g.endFill();
}

void TapScroller::drawVerticalBar() {
    rt::Graphics& g = verticalBar_->graphics();
    g.clear();
    double c = contentSize(Y);
    if (!useVertical || c <= height_) {
        return;
    }
    g.beginFill(BAR_COLOR, BAR_ALPHA);
    g.drawRoundRect(2, 0, BAR_THICKNESS, height_ * std::max(0.0, height_ / c), BAR_CORNER,
                    BAR_CORNER);
    g.endFill();
    placeVerticalBar();
}

// Puts the bar at the scrolled share of the window: height 200, content 500 and y at -300 give
// 120, where a bar of 80 ends exactly at the bottom.
void TapScroller::placeVerticalBar() {
    double c = contentSize(Y);
    if (c > 0) {
        verticalBar_->setY(height_ * std::min(1.0, -_content->y() / c));
    }
}

void TapScroller::placeHorizontalBar() {
    double c = contentSize(X);
    if (c > 0) {
        horizontalBar_->setX(width_ * std::min(1.0, -_content->x() / c));
    }
}

// Whole tenths reach 0 and 10 exactly; a full fade takes ten calls.
void TapScroller::fadeHorizontalBar(int tenths) {
    horizontalBarTenths_ = std::clamp(horizontalBarTenths_ + tenths, 0, 10);
    horizontalBar_->setAlpha(horizontalBarTenths_ / 10.0);
}

void TapScroller::setContentTouchable(bool on) {
    if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(_content.get())) {
        container->setMouseChildren(on);
    }
}

// Once back on the stage, the panel needs start() again before it reacts.
void TapScroller::onRemovedFromStage(rt::Event&) {
    stop();
}
