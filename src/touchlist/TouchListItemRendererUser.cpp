/*
 * Swaps a record of another type for an empty one before the base row stores and builds.
 */
#include "touchlist/TouchListItemRendererUser.h"

#include "model/vo/RankedUserModel.h"

void TouchListItemRendererUser::setData(const EventData& data) {
    TouchListItemRenderer::setData(RankedUserModel::from(data) ? data : EventData{});
}

std::shared_ptr<RankedUserModel> TouchListItemRendererUser::user() const {
    return RankedUserModel::from(_data);
}
