#pragma once
// The base row for ranking records: a record that is not a RankedUserModel is held as none.

#include <memory>

#include "touchlist/TouchListItemRenderer.h"

class RankedUserModel;

class TouchListItemRendererUser : public TouchListItemRenderer {
  public:
    void setData(const EventData& data) override;

    /// The record, or null.
    std::shared_ptr<RankedUserModel> user() const;
};
