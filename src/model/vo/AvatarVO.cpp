/*
 * Fills an avatar from a JSON object; a key that is not truthy leaves its field at the default, 0
 * or empty.
 */
#include "model/vo/AvatarVO.h"

#include "model/ReplyValue.h"

AvatarVO::AvatarVO(const nlohmann::json& obj) {
    if (const auto* value = ReplyValue::truthyMember(obj, "id")) {
        id = ReplyValue::toInt(*value);
    }
    if (const auto* value = ReplyValue::truthyMember(obj, "name")) {
        name = ReplyValue::toText(*value);
    }
    if (const auto* value = ReplyValue::truthyMember(obj, "image")) {
        image = ReplyValue::toText(*value);
    }
}
