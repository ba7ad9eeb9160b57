#pragma once
// What the touch-scrolling list requires of a row: a display container with a record, a row
// index, a size, and the hold operations. A row raises "itemPressed" on a press and, once
// armed by a selection, "itemSelected" on a release over it.

#include "framework/EventData.h"
#include "runtime/display/Sprite.h"

class ITouchListItemRenderer : public rt::Sprite {
  public:
    virtual const EventData& data() const = 0;
    /// Setting the record repaints the row.
    virtual void setData(const EventData& data) = 0;
    virtual int index() const = 0;
    virtual void setIndex(int index) = 0;
    virtual double itemWidth() const = 0;
    virtual void setItemWidth(double width) = 0;
    virtual double itemHeight() const = 0;
    virtual void setItemHeight(double height) = 0;

    /// Called after a still press outlasts the list's hold.
    virtual void selectItem() = 0;
    /// Called when the hold ends (release, drag, another press).
    virtual void unselectItem() = 0;
    virtual void destroy() = 0;
};
