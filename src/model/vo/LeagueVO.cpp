/*
 * Takes the league's id from JSON, else keeps 0.
 */
#include "model/vo/LeagueVO.h"

#include "model/ReplyValue.h"

LeagueVO::LeagueVO(const nlohmann::json& obj) {
    if (const auto* value = ReplyValue::truthyMember(obj, "id")) {
        id = ReplyValue::toInt(*value);
    }
}
