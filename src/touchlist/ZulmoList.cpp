/*
 * Configures a TouchList in one constructor, to which the PointM form delegates; later updates
 * pass on new records only.
 */
#include "touchlist/ZulmoList.h"

ZulmoList::ZulmoList(std::vector<EventData> dataProvider, ItemRendererClass itemRenderer,
                     rt::Rect rect) {
    setPosition(rect.x, rect.y);
    // Without a height function the rows keep TouchList's default of 20. It is read here because
    // the renderer is moved away below.
    if (itemRenderer.height) {
        setRowHeight(itemRenderer.height());
    }
    setItemRenderer(std::move(itemRenderer));
    setDataProvider(std::move(dataProvider));
    setSize(rect.width, rect.height);
}

ZulmoList::ZulmoList(std::vector<EventData> dataProvider, ItemRendererClass itemRenderer,
                     const PointM& rect)
    : ZulmoList(std::move(dataProvider), std::move(itemRenderer),
                rt::Rect{rect.x, rect.y, rect.width, rect.height}) {}

void ZulmoList::updateData(std::vector<EventData> dataProvider) {
    setDataProvider(std::move(dataProvider));
}
