/*
 * Scrolls a long list of records with a small run of pooled row objects, moving each row that
 * leaves one end of the view to the other. Setters mark the list dirty, and `render` rebuilds the
 * run from the top once the list is on the stage. A press, its moves and its release set the
 * offset directly during a drag; a timer tick does the rest: hold timing, row recycling, glide,
 * spring-back and the bar's fade. `list_`'s y is the scroll offset, 0 at the top and negative
 * further down, and row indices, bar and limits are all worked out from it.
 */
#include "touchlist/TouchList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "framework/StagePixels.h"

namespace {

constexpr std::uint32_t BAR_COLOR = 0x505050;
constexpr double BAR_ALPHA = 0.8;
constexpr double BAR_WIDTH = 4;
constexpr double BAR_CORNER = 6;
constexpr double BAR_INSET = 5;
constexpr double KEPT_ABOVE_TOP = 0.3;
constexpr double KEPT_SHORT_LIST = 0.8;
constexpr double GAP_DIVISOR = 10;
// Share of the glide speed left after each tick: a glide that starts at 10 drops below 1, and so
// ends, after 22 ticks.
constexpr double GLIDE_KEPT = 0.9;

bool isEmptyRecord(const EventData& record) {
    if (std::holds_alternative<std::monostate>(record)) {
        return true;
    }
    if (auto* shared = std::get_if<std::shared_ptr<EventRecord>>(&record)) {
        return !*shared;
    }
    if (auto* json = std::get_if<nlohmann::json>(&record)) {
        return json->is_null();
    }
    return false;
}

}  // namespace

TouchList::TouchList() {
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &TouchList::onAddedToStage);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &TouchList::onRemovedFromStage);
}

void TouchList::setDataProvider(std::vector<EventData> data) {
    dataProvider_ = std::move(data);
    setDirty(true);
}

void TouchList::setItemRenderer(ItemRendererClass type) {
    itemRenderer_ = std::move(type);
    setDirty(true);
}

// Asks for a rebuild, which waits for the RENDER event, so several changes in a row cost one
// `render`. Before the list is set up the flag alone is kept, and `onAddedToStage` acts on it.
void TouchList::setDirty(bool dirty) {
    dirty_ = dirty;
    if (dirty_ && initialised_ && stage()) {
        stage()->invalidate();
    }
}

// Refits the mask and press area but leaves existing rows at their old width; `resize` also marks
// the list dirty so that they are rebuilt.
void TouchList::setSize(double width, double height) {
    viewWidth_ = width;
    viewHeight_ = height;
    if (list_) {
        fitView();
    } else {
        makeParts();
    }
}

void TouchList::resize(double width, double height) {
    setSize(width, height);
    setDirty(true);
}

void TouchList::makeParts() {
    if (list_) {
        return;
    }
    list_ = rt::make<rt::Sprite>();
    snap_ = rt::make<rt::Sprite>();
    // The list sits inside `snap_` so that the pixel correction has its own y and never mixes with
    // the scroll offset.
    snap_->addChild(list_);
    listHitArea_ = rt::make<rt::Shape>();
    list_->setMask(listHitArea_);
    scrollBar_ = rt::make<rt::Shape>();
    scrollBar_->setAlpha(0);
    // The mask lies under the rows so that presses on a row reach the row.
    addChild(listHitArea_);
    addChild(snap_);
    addChild(scrollBar_);
    fitView();
}

void TouchList::fitView() {
    rt::Graphics& mask = listHitArea_->graphics();
    mask.clear();
    mask.beginFill(0x000000);
    mask.drawRect(0, 0, viewWidth_, viewHeight_);
    mask.endFill();
    // Transparent, so that a press anywhere in the view reaches the list, rows or not.
    graphics().clear();
    graphics().beginFill(0x000000, 0);
    graphics().drawRect(0, 0, viewWidth_, viewHeight_);
    graphics().endFill();
    scrollBar_->setX(viewWidth_ - BAR_INSET);
}

// Length of the row run: with a view of 100 and rows of 36, 3 rows cover the view, plus the
// buffer, but never more than there are records. Without a row height every record counts.
int TouchList::numViewableItems() const {
    int length = dataProvider_ ? static_cast<int>(dataProvider_->size()) : 0;
    if (rowHeight_ <= 0) {
        return length;
    }
    int rows = static_cast<int>(std::ceil(viewHeight_ / rowHeight_)) + visualListItemBuffer_;
    return std::min(rows, length);
}

// Sets the list up once. `initialised_` stays set after removal, so a second addition to the stage
// starts no new clock.
void TouchList::onAddedToStage(rt::Event& event) {
    if (event.target() != this || initialised_) {
        return;
    }
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TouchList::onPress);
    addEventListener(rt::Event::RENDER, this, &TouchList::onRender);
    clock_ = rt::make<rt::Timer>(TICK_MS);
    tick_ = clock_->listen(rt::TimerEvent::TIMER, this, &TouchList::onTick);
    clock_->start();
    makeParts();
    initialised_ = true;
    if (dirty_) {
        render();
    }
}

void TouchList::onRender(rt::Event&) {
    if (dirty_ && dataProvider_ && itemRenderer_) {
        render();
    }
}

// `dropRows` must come before `allocate`, which forgets the old ring while its rows are still
// children with listeners. Offset and `lastFirstRow_` return to 0 together, because `recycle`
// moves rows by the difference between them.
void TouchList::render() {
    int n = numViewableItems();
    dirty_ = false;
    // New data on a list already shown starts again from the top.
    dropRows();
    setOffset(0);
    lastFirstRow_ = 0;
    glide_ = 0;
    listPool_.allocate(n, itemRenderer_.create);
    for (int i = 0; i < n; ++i) {
        addRow(i, End::TAIL);
    }
    contentHeight_ = (dataProvider_ ? static_cast<double>(dataProvider_->size()) : 0) * rowHeight_;
    drawBar();
    scrollToShownRow();
}

// Before setup, or with a rebuild pending, the index is kept and `render` scrolls to it at its
// end.
void TouchList::showRow(int index) {
    shownRow_ = index;
    if (initialised_ && !dirty_) {
        scrollToShownRow();
    }
}

// Puts the row's bottom edge on the view's bottom edge, within the scroll range. With rows of 36
// and a view of 100, row 9 ends at 360, giving offset -260; row 1 ends at 72, which clamps to 0.
// The request is cleared, so it works once.
void TouchList::scrollToShownRow() {
    if (!shownRow_) {
        return;
    }
    const double bottom = (*shownRow_ + 1) * rowHeight_;
    shownRow_.reset();
    const double furthest = std::max(0.0, contentHeight_ - viewHeight_);
    setOffset(-std::clamp(bottom - viewHeight_, 0.0, furthest));
    recycle();
}

void TouchList::setOffset(double offset) {
    list_->setY(offset);
    // The rows move by whole stage pixels from where they rest at the top: the fraction that
    // the stage's scale gives the offset is taken back below it, and the offset keeps it, so
    // the glide and the rubber band run as without the rounding.
    const rt::Matrix toStage = StagePixels::toStage(*this);
    const double shift = toStage.d * offset;
    const bool plain = toStage.b == 0 && toStage.c == 0 && toStage.d > 0;
    // At scale 2, offset -10.3 lands on stage pixel -20.6; the correction of -0.2 brings it to
    // -21. A rotated, skewed or flipped list gets no correction.
    snap_->setY(plain ? (std::round(shift) - shift) / toStage.d : 0);
}

// The bar's length is to the view as the view is to the content: view 100 and content 400 give 25.
// A list that fits gets no bar.
void TouchList::drawBar() {
    rt::Graphics& g = scrollBar_->graphics();
    g.clear();
    if (viewHeight_ < contentHeight_) {
        g.beginFill(BAR_COLOR, BAR_ALPHA);
        g.drawRoundRect(0, 0, BAR_WIDTH, viewHeight_ * viewHeight_ / contentHeight_, BAR_CORNER,
                        BAR_CORNER);
        g.endFill();
    }
    barTenths_ = 0;
    scrollBar_->setAlpha(0);
}

bool TouchList::hasRecord(int index) const {
    return dataProvider_ && index >= 0 && index < static_cast<int>(dataProvider_->size()) &&
           !isEmptyRecord((*dataProvider_)[index]);
}

// Out-of-range indices and empty records add nothing, so callers may ask past either end. Sizes
// are set before the record, since setting the record repaints the row.
void TouchList::addRow(int index, End end) {
    if (!hasRecord(index)) {
        return;
    }
    rt::Ref<ITouchListItemRenderer> row = listPool_.object();
    row->setY(index * rowHeight_);
    row->addEventListener(TouchListItemEvent::ITEM_SELECTED, this, &TouchList::onItemSelected);
    row->addEventListener(TouchListItemEvent::ITEM_PRESS, this, &TouchList::onItemPressed);
    row->setItemHeight(rowHeight_);
    row->setItemWidth(viewWidth_);
    row->setData((*dataProvider_)[index]);
    row->setIndex(index);
    if (end == End::HEAD) {
        visualListItems_.push_front(row);
        list_->addChildAt(row, 0);
    } else {
        visualListItems_.push_back(row);
        list_->addChild(row);
    }
}

void TouchList::removeRow(End end) {
    if (visualListItems_.empty()) {
        return;
    }
    rt::Ref<ITouchListItemRenderer> row;
    if (end == End::HEAD) {
        row = visualListItems_.front();
        visualListItems_.pop_front();
    } else {
        row = visualListItems_.back();
        visualListItems_.pop_back();
    }
    int removedIndex = row->index();
    forget(*row);
    // The row goes back before `addRow` asks for one: with a full run the pool may have no other
    // free.
    listPool_.setObject(row);
    if (end == End::HEAD) {
        // The run is consecutive, so the next index follows from its length: removing 3 from rows
        // 3 to 7 leaves four, and 4 + 3 + 1 = 8 comes in at the tail.
        addRow(static_cast<int>(visualListItems_.size()) + removedIndex + 1, End::TAIL);
    } else if (!visualListItems_.empty()) {
        addRow(visualListItems_.front()->index() - 1, End::HEAD);
    }
}

void TouchList::forget(ITouchListItemRenderer& row) {
    row.removeEventListener(TouchListItemEvent::ITEM_SELECTED, this, &TouchList::onItemSelected);
    row.removeEventListener(TouchListItemEvent::ITEM_PRESS, this, &TouchList::onItemPressed);
    if (row.parent() == list_.get()) {
        list_->removeChild(&row);
    }
}

void TouchList::dropRows() {
    for (auto& row : visualListItems_) {
        forget(*row);
    }
    visualListItems_.clear();
}

// Shifts the run one row at a time until it starts at the first row in view: offset -80 with rows
// of 36 gives row 2, so from row 0 two rows move from head to tail.
void TouchList::recycle() {
    int first = rowHeight_ > 0 ? static_cast<int>(std::floor(std::abs(offset()) / rowHeight_)) : 0;
    if (first != lastFirstRow_) {
        End end = first > lastFirstRow_ ? End::HEAD : End::TAIL;
        for (int i = std::abs(first - lastFirstRow_); i > 0; --i) {
            removeRow(end);
        }
        lastFirstRow_ = first;
    }
    // Past the end of the data no rows come in: rows from 0 keep the run full.
    int missing = numViewableItems() - static_cast<int>(visualListItems_.size());
    for (int i = 0; i < missing; ++i) {
        addRow(i, End::TAIL);
    }
}

// The hold fires on the tick after `maxTapDelayTime_` has been counted. During a drag `onMove`
// owns the offset, so `runFree` must not run.
void TouchList::onTick(rt::TimerEvent&) {
    if (holdTiming_ && ++holdCount_ > maxTapDelayTime_) {
        holdCount_ = 0;
        holdTiming_ = false;
        if (tapRow_) {
            tapRow_->selectItem();
        }
    }
    recycle();
    if (dragging_) {
        fadeBar(1);
        placeBar();
    } else {
        runFree();
    }
}

// One step without a drag. Outside the scroll range the glide is dropped and the list eases back;
// inside it the glide moves the list and may overshoot, which the next tick corrects.
void TouchList::runFree() {
    double y = offset();
    if (y > 0) {
        glide_ = 0;
        y *= KEPT_ABOVE_TOP;
        if (y < 1) {
            y = 0;
        }
    } else if (contentHeight_ >= viewHeight_ && y < viewHeight_ - contentHeight_) {
        glide_ = 0;
        // With view 100 and content 400 the limit is -300: from -350 the gap of 50 closes by 5, to
        // -345. A gap of 1 or less closes at once.
        double gap = viewHeight_ - contentHeight_ - y;
        if (gap > 1) {
            gap /= GAP_DIVISOR;
        }
        y += gap;
    } else if (contentHeight_ < viewHeight_ && y < 0) {
        glide_ = 0;
        y *= KEPT_SHORT_LIST;
        if (y > -1) {
            y = 0;
        }
    }
    if (std::abs(glide_) > 1) {
        y += glide_;
        glide_ *= GLIDE_KEPT;
    } else {
        glide_ = 0;
    }
    setOffset(y);
    if (glide_ != 0) {
        fadeBar(1);
        placeBar();
    } else {
        fadeBar(-1);
    }
}

// Whole tenths keep the test for a fully hidden bar exact; the press and selection handlers use it
// to tell whether the list is at rest.
void TouchList::fadeBar(int tenths) {
    barTenths_ = std::clamp(barTenths_ + tenths, 0, 10);
    scrollBar_->setAlpha(barTenths_ / 10.0);
}

void TouchList::placeBar() {
    if (contentHeight_ > 0) {
        scrollBar_->setY(viewHeight_ * std::min(1.0, -offset() / contentHeight_));
    }
}

double TouchList::pointerY(const rt::MouseEvent& event) const {
    return globalToLocal({event.stageX, event.stageY}).y;
}

// MOUSE_DOWN is unhooked until the release, so one press is followed at a time. The release is
// heard on the stage because the pointer may have left the list.
void TouchList::onPress(rt::MouseEvent& event) {
    rt::Stage* stage = this->stage();
    if (!stage) {
        return;
    }
    removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TouchList::onPress);
    addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &TouchList::onMove);
    stageRelease_ = stage->listen(rt::MouseEvent::MOUSE_UP, this, &TouchList::onRelease);
    glide_ = 0;
    pressY_ = previousY_ = pointerY(event);
    offsetAtPress_ = offset();
    // Limits for the pointer's travel, not for the offset: view 100, content 400 and offset -120
    // allow 120 down and 180 up.
    highest_ = -offsetAtPress_;
    lowest_ = std::min(-offsetAtPress_, viewHeight_ - contentHeight_ - offsetAtPress_);
}

void TouchList::onMove(rt::MouseEvent& event) {
    double y = pointerY(event);
    double d = y - pressY_;
    if (!dragging_ && std::abs(d) > scrollRatio_) {
        dragging_ = true;
    }
    if (!dragging_) {
        previousY_ = y;  // so the first step of a drag is the move before it
        return;
    }
    // The last step becomes the glide speed on release.
    step_ = y - previousY_;
    previousY_ = y;
    if (d < lowest_) {
        d = lowest_ - std::sqrt(lowest_ - d);
    } else if (d > highest_) {
        // Beyond a limit just the square root of the excess counts: with a limit of 120, a travel
        // of 156 moves the list 126.
        d = highest_ + std::sqrt(d - highest_);
    }
    setOffset(offsetAtPress_ + d);
    cancelHold();
}

void TouchList::onRelease(rt::MouseEvent&) {
    removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &TouchList::onMove);
    stageRelease_.reset();
    if (!stage() || !clock_) {
        return;  // the list has left the stage meanwhile
    }
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TouchList::onPress);
    if (dragging_) {
        dragging_ = false;
        glide_ = step_;
    }
    cancelHold();
}

// `tapRow_` stays set, so `unselectItem` is called again on each further drag move; a row must
// accept repeated calls.
void TouchList::cancelHold() {
    if (tapRow_) {
        tapRow_->unselectItem();
        holdTiming_ = false;
        holdCount_ = 0;
    }
}

void TouchList::onItemPressed(TouchListItemEvent& event) {
    if (tapRow_) {
        tapRow_->unselectItem();
    }
    tapRow_ = event.renderer;
    // A press while the bar still shows is taken as stopping the scroll, so no hold is timed.
    if (barTenths_ == 0) {
        holdCount_ = 0;
        holdTiming_ = true;
    }
}

// Raises the row's selection again as the list's own event, unless the bar still shows from
// scrolling.
void TouchList::onItemSelected(TouchListItemEvent& event) {
    tapRow_ = event.renderer;
    if (barTenths_ != 0) {
        return;
    }
    holdCount_ = 0;
    holdTiming_ = false;
    tapRow_->unselectItem();
    TouchListItemEvent selected(TouchListItemEvent::ITEM_SELECTED, tapRow_);
    dispatchEvent(selected);
}

void TouchList::removeAllListItems() {
    holdCount_ = 0;
    if (clock_) {
        clock_->stop();
    }
    dragging_ = false;
    contentHeight_ = 0;
    dataProvider_ = std::vector<EventData>{};
    listPool_.purge();
    dropRows();
}

void TouchList::onRemovedFromStage(rt::Event& event) {
    if (event.target() != this) {
        return;
    }
    removeAllListItems();
    holdCount_ = 0;
    holdTiming_ = false;
    if (clock_) {
        tick_.reset();
        // A null clock also tells `onRelease`, whose stage listener can outlive the removal, not
        // to hook up presses again.
        clock_ = nullptr;
    }
    removeEventListener(rt::Event::RENDER, this, &TouchList::onRender);
    // A finished list that went on the stage again (its screen came back) has no parts left.
    if (snap_ && snap_->parent() == this) {
        removeChild(scrollBar_.get());
        removeChild(snap_.get());
        removeChild(listHitArea_.get());
    }
}
