#pragma once
// The base row of the system's lists: keeps the record, index and size, runs the build step
// (createChildren, then draw) at every record, reports its press, and once selected reports
// the release over it. Leaving the stage the first time destroys it.

#include <cstdint>

#include "runtime/display/InputEvents.h"
#include "touchlist/ITouchListItemRenderer.h"

class TouchListItemRenderer : public ITouchListItemRenderer {
  public:
    TouchListItemRenderer();

    const EventData& data() const override { return _data; }
    void setData(const EventData& data) override;
    int index() const override { return _index; }
    void setIndex(int index) override { _index = index; }
    double itemWidth() const override { return _itemWidth; }
    void setItemWidth(double width) override { _itemWidth = width; }
    double itemHeight() const override { return _itemHeight; }
    void setItemHeight(double height) override { _itemHeight = height; }

    /// Clears the drawing and arms the row: a release over it raises "itemSelected".
    void selectItem() override;
    /// Disarms and repaints.
    void unselectItem() override;
    /// Stops listening for being added, leaving the stage and the release; clears the drawing
    /// and drops the record.
    void destroy() override;

    /// Setting it runs the build step.
    void setDirty(bool dirty);
    void forceDraw() { build(); }
    bool initialized() const { return initialized_; }
    bool armed() const { return armed_; }

  protected:
    /// Builds the row's fields; runs at every build step, so rows build once themselves.
    virtual void createChildren() {}
    /// Paints the row from the record; the base clears the drawing once built.
    virtual void draw();

    /// Fills the whole row.
    void fillColor(std::uint32_t color, double alpha);
    /// A full-width band one unit high whose bottom edge is at y.
    void drawLine(std::uint32_t color, double alpha, double y);

    EventData _data;
    int _index = 0;
    double _itemWidth = 0;
    double _itemHeight = 0;

  private:
    void build();
    void onPress(rt::MouseEvent& event);
    void onRelease(rt::MouseEvent& event);
    void onAdded(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);

    bool initialized_ = false;
    bool armed_ = false;
};
