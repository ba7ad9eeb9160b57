/*
 * Fills a level from JSON; id and points each stay 0 when their value is not truthy.
 */
#include "model/vo/LevelVO.h"

#include "model/ReplyValue.h"

LevelVO::LevelVO(const nlohmann::json& obj) {
    if (const auto* value = ReplyValue::truthyMember(obj, "id")) {
        id = ReplyValue::toInt(*value);
    }
    if (const auto* value = ReplyValue::truthyMember(obj, "points")) {
        points = ReplyValue::toInt(*value);
    }
}
