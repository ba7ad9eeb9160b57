/*
 * Turns pointer and display events into a row's building, drawing and reporting, with initialized_
 * telling a built row from a blank one. New records, setDirty and the first adding all go through
 * build, whose virtual hooks the concrete rows fill in. A press is reported at once, but a release
 * only between selectItem and unselectItem or destroy.
 */
#include "touchlist/TouchListItemRenderer.h"

#include "touchlist/TouchListItemEvent.h"

TouchListItemRenderer::TouchListItemRenderer() {
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TouchListItemRenderer::onPress);
    addEventListener(rt::Event::ADDED, this, &TouchListItemRenderer::onAdded);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this,
                     &TouchListItemRenderer::onRemovedFromStage);
}

void TouchListItemRenderer::setData(const EventData& data) {
    _data = data;
    build();
}

void TouchListItemRenderer::setDirty(bool dirty) {
    if (dirty) {
        build();
    }
}

void TouchListItemRenderer::build() {
    createChildren();
    draw();
    // Set last, so the first draw leaves alone what createChildren may just have put in the row's
    // own graphics; later draws clear it.
    initialized_ = true;
}

void TouchListItemRenderer::draw() {
    if (initialized_) {
        graphics().clear();
    }
}

void TouchListItemRenderer::selectItem() {
    graphics().clear();
    armed_ = true;
    addEventListener(rt::MouseEvent::MOUSE_UP, this, &TouchListItemRenderer::onRelease);
}

void TouchListItemRenderer::unselectItem() {
    armed_ = false;
    removeEventListener(rt::MouseEvent::MOUSE_UP, this, &TouchListItemRenderer::onRelease);
    draw();
}

void TouchListItemRenderer::destroy() {
    removeEventListener(rt::Event::ADDED, this, &TouchListItemRenderer::onAdded);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this,
                        &TouchListItemRenderer::onRemovedFromStage);
    removeEventListener(rt::MouseEvent::MOUSE_UP, this, &TouchListItemRenderer::onRelease);
    armed_ = false;
    // Clears directly, since draw is virtual and would let a derived row paint again.
    graphics().clear();
    _data = {};
    initialized_ = false;
}

void TouchListItemRenderer::fillColor(std::uint32_t color, double alpha) {
    graphics().beginFill(color, alpha);
    graphics().drawRect(0, 0, _itemWidth, _itemHeight);
    graphics().endFill();
}

void TouchListItemRenderer::drawLine(std::uint32_t color, double alpha, double y) {
    graphics().beginFill(color, alpha);
    // In a row 40 high, y = 40 fills 39 to 40, so a bottom line stays inside the row.
    graphics().drawRect(0, y - 1, _itemWidth, 1);
    graphics().endFill();
}

void TouchListItemRenderer::onPress(rt::MouseEvent&) {
    TouchListItemEvent pressed(TouchListItemEvent::ITEM_PRESS,
                               rt::Ref<ITouchListItemRenderer>(this));
    dispatchEvent(pressed);
}

void TouchListItemRenderer::onRelease(rt::MouseEvent&) {
    TouchListItemEvent selected(TouchListItemEvent::ITEM_SELECTED,
                                rt::Ref<ITouchListItemRenderer>(this));
    dispatchEvent(selected);
}

void TouchListItemRenderer::onAdded(rt::Event& event) {
    // The target check skips the adding of the row's own children; the flag skips a row already
    // built by its record.
    if (event.target() == this && !initialized_) {
        build();
    }
}

void TouchListItemRenderer::onRemovedFromStage(rt::Event&) {
    destroy();
}
