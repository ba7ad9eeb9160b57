// Feeds arbitrary bytes as an API reply body: the decoding the API call does, the reply views
// of the event, and the records the controllers fill from the values. scripts/fuzz.sh lets its
// inputs grow to 256 KB, so replies nest far deeper than the decoding takes.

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
#include "services/APICall.h"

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
    const std::string body(reinterpret_cast<const char*>(data), size);
    const ZulmoEvent event("fuzz", APICall::decode(body));
    event.code();
    event.SUCCESS();
    const nlohmann::json& values = event.values();
    mapRecords(values);
    if (values.is_array() || values.is_object()) {
        for (const auto& item : values) {
            mapRecords(item);
        }
    }
    return 0;
}
