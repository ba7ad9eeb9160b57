// Feeds arbitrary bytes as an API reply body: the JSON parse the API call does, the reply
// views of the event, and the records the controllers fill from the values.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "events/ZulmoEvent.h"
#include "model/ReplyValue.h"
#include "model/UserModel.h"
#include "model/vo/AvatarVO.h"
#include "model/vo/ConfigsVO.h"
#include "model/vo/LeagueVO.h"
#include "model/vo/LevelVO.h"
#include "model/vo/QuestionVO.h"

namespace {

void mapRecords(const nlohmann::json& value) {
    AvatarVO avatar(value);
    ConfigsVO configs(value);
    LeagueVO league(value);
    LevelVO level(value);
    QuestionVO question(value);
    UserModel user;
    user.update(value);
    ReplyValue::toText(value);
    ReplyValue::toWhole(value);
    ReplyValue::parseInt(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json payload = nlohmann::json::parse(data, data + size, nullptr, false);
    if (payload.is_discarded()) {
        payload = nlohmann::json::object();
    }
    const ZulmoEvent event("fuzz", std::move(payload));
    event.code();
    event.SUCCESS();
    const nlohmann::json values = event.values();
    mapRecords(values);
    if (values.is_array() || values.is_object()) {
        for (const auto& item : values) {
            mapRecords(item);
        }
    }
    return 0;
}
