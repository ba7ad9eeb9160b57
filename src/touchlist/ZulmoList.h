#pragma once
// The list as the screens make it: placed and sized by a rectangle, its row height taken from
// the renderer class.

#include <vector>

#include "framework/PointM.h"
#include "touchlist/TouchList.h"

class ZulmoList : public TouchList {
  public:
    ZulmoList(std::vector<EventData> dataProvider, ItemRendererClass itemRenderer, rt::Rect rect);
    ZulmoList(std::vector<EventData> dataProvider, ItemRendererClass itemRenderer,
              const PointM& rect);

    void updateData(std::vector<EventData> dataProvider);
};
