#include "touchlist/TouchListItemRendererUser.h"

void TouchListItemRendererUser::setData(const EventData& data) {
    auto* record = std::get_if<std::shared_ptr<RankedUserModel>>(&data);
    TouchListItemRenderer::setData(record && *record ? data : EventData{});
}

std::shared_ptr<RankedUserModel> TouchListItemRendererUser::user() const {
    auto* record = std::get_if<std::shared_ptr<RankedUserModel>>(&_data);
    return record ? *record : nullptr;
}
