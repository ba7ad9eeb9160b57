/*
 * Reads the numeric settings through one table that pairs each key with its field's address, so a
 * new number needs a row here and a member.
 */
#include "model/vo/ConfigsVO.h"

#include <string>
#include <utility>

#include "model/ReplyValue.h"

ConfigsVO::ConfigsVO(const nlohmann::json& obj) {
    const std::pair<const char*, double*> numbers[] = {
        {"max_rooms", &max_rooms},
        {"room_opens_1", &room_opens_1},
        {"room_opens_2", &room_opens_2},
        {"round_top_bonnus", &round_top_bonnus},
        {"round_middle_bonnus", &round_middle_bonnus},
        {"level_offset", &level_offset},
        {"round_winner_bonnus", &round_winner_bonnus},
        {"question_per_round", &question_per_round},
        {"room_loop", &room_loop},
        {"round_top_separator", &round_top_separator},
    };
    for (const auto& [key, field] : numbers) {
        if (const auto* value = ReplyValue::truthyMember(obj, key)) {
            *field = ReplyValue::toNumber(*value);
        }
    }
    // Presence of a truthy value is enough; its content is not read further.
    if (ReplyValue::truthyMember(obj, "debug")) {
        debug = true;
    }
}
