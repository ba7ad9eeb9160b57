#pragma once
// A virtualised vertical list of equal rows: only the renderers that fill the view plus a
// buffer exist, recycled from one end to the other as the content scrolls. Drags past a
// threshold scroll it, a square-root rubber band holds it past the ends, a release glides, and
// a thin bar shows while it moves. A still press on a row outlasting a few ticks of its 20 ms
// clock selects the row.

#include <deque>
#include <optional>
#include <vector>

#include "framework/EventData.h"
#include "runtime/core/Registration.h"
#include "runtime/core/Timer.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "touchlist/ItemRendererClass.h"
#include "touchlist/ObjectPool.h"
#include "touchlist/TouchListItemEvent.h"

class TouchList : public rt::Sprite {
  public:
    static constexpr rt::Millis TICK_MS = 20;

    TouchList();

    const std::optional<std::vector<EventData>>& dataProvider() const { return dataProvider_; }
    void setDataProvider(std::vector<EventData> data);
    const ItemRendererClass& itemRenderer() const { return itemRenderer_; }
    void setItemRenderer(ItemRendererClass type);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; }
    double scrollRatio() const { return scrollRatio_; }
    void setSrollRatio(double ratio) { scrollRatio_ = ratio; }
    int visualListItemBuffer() const { return visualListItemBuffer_; }
    void setVisualListItemBuffer(int rows) { visualListItemBuffer_ = rows; }
    int maxTapDelayTime() const { return maxTapDelayTime_; }
    void setMaxTapDelayTime(int ticks) { maxTapDelayTime_ = ticks; }

    bool dirty() const { return dirty_; }
    /// Once the list has been on the stage, and while it is there, asks for a render just
    /// before the next frame.
    void setDirty(bool dirty);

    /// The view's size; makes the mask, the content container and the bar the first time.
    void setSize(double width, double height);
    /// A new size for a list already shown: the rows are built again before the next frame.
    void resize(double width, double height);
    /// Scrolls the least that shows row `index` whole, at once or at the next render; new data
    /// afterwards starts from the top again.
    void showRow(int index);
    /// Empties the list for good: rows, data and clock.
    void removeAllListItems();

    double viewWidth() const { return viewWidth_; }
    double viewHeight() const { return viewHeight_; }
    double contentHeight() const { return contentHeight_; }
    /// min(view rows + buffer, data length).
    int numViewableItems() const;

    /// The content container (its y is the scroll offset, less than a stage pixel from where
    /// it shows), the mask and the bar.
    rt::Sprite* list() const { return list_.get(); }
    rt::Shape* listHitArea() const { return listHitArea_.get(); }
    rt::Shape* scrollBar() const { return scrollBar_.get(); }
    /// The renderers on screen, topmost row first.
    const std::deque<rt::Ref<ITouchListItemRenderer>>& visualListItems() const {
        return visualListItems_;
    }
    const ObjectPool<ITouchListItemRenderer>& listPool() const { return listPool_; }
    bool dragging() const { return dragging_; }
    double glide() const { return glide_; }

  private:
    enum class End { HEAD, TAIL };

    void makeParts();
    void fitView();
    void render();
    void scrollToShownRow();
    void dropRows();
    void drawBar();
    bool hasRecord(int index) const;
    void addRow(int index, End end);
    void removeRow(End end);
    void forget(ITouchListItemRenderer& row);
    void recycle();
    void runFree();
    void fadeBar(int tenths);
    void placeBar();
    void cancelHold();
    double offset() const { return list_->y(); }
    void setOffset(double offset);
    double pointerY(const rt::MouseEvent& event) const;

    void onAddedToStage(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);
    void onRender(rt::Event& event);
    void onTick(rt::TimerEvent& event);
    void onPress(rt::MouseEvent& event);
    void onMove(rt::MouseEvent& event);
    void onRelease(rt::MouseEvent& event);
    void onItemPressed(TouchListItemEvent& event);
    void onItemSelected(TouchListItemEvent& event);

    std::optional<std::vector<EventData>> dataProvider_;
    ItemRendererClass itemRenderer_;
    double rowHeight_ = 20;
    double viewWidth_ = 100;
    double viewHeight_ = 100;
    double contentHeight_ = 0;
    double scrollRatio_ = 80;
    int visualListItemBuffer_ = 2;
    int maxTapDelayTime_ = 4;

    rt::Ref<rt::Sprite> list_;
    /// The content's holder, which moves it onto whole stage pixels.
    rt::Ref<rt::Sprite> snap_;
    rt::Ref<rt::Shape> listHitArea_;
    rt::Ref<rt::Shape> scrollBar_;
    int barTenths_ = 0;  // the bar's opacity, in exact tenths
    std::deque<rt::Ref<ITouchListItemRenderer>> visualListItems_;
    ObjectPool<ITouchListItemRenderer> listPool_{true};
    int lastFirstRow_ = 0;

    double pressY_ = 0;
    double offsetAtPress_ = 0;
    double lowest_ = 0;
    double highest_ = 0;
    double previousY_ = 0;
    double step_ = 0;
    double glide_ = 0;
    bool dragging_ = false;

    rt::Ref<ITouchListItemRenderer> tapRow_;
    int holdCount_ = 0;
    bool holdTiming_ = false;

    bool dirty_ = false;
    std::optional<int> shownRow_;
    bool initialised_ = false;
    rt::Ref<rt::Timer> clock_;
    rt::Registration tick_;
    rt::Registration stageRelease_;
};
