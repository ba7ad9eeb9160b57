#include "model/LoginReply.h"

#include "model/ReplyValue.h"

namespace {

using json = nlohmann::json;

/// Element `index` of a list entry; null when the entry is no list or too short.
json elementOf(const json& entry, std::size_t index) {
    return entry.is_array() && index < entry.size() ? entry[index] : json();
}

}  // namespace

LoginReply::Outcome LoginReply::outcomeOf(const json* reply) {
    const json* code = reply ? ReplyValue::member(*reply, "code") : nullptr;
    if (!code || code->is_null()) {
        return Outcome::Unanswered;
    }
    const double number = ReplyValue::toNumber(*code);
    if (number > 0) {
        return Outcome::Succeeded;
    }
    return number < 0 ? Outcome::Refused : Outcome::Incorrect;
}

std::vector<AvatarVO> LoginReply::avatarsOf(const json& values) {
    std::vector<AvatarVO> avatars;
    const json* list = ReplyValue::member(values, "avatars");
    if (!list || !list->is_array()) {
        return avatars;
    }
    for (const json& entry : *list) {
        const int id = static_cast<int>(avatars.size()) + 1;
        avatars.emplace_back(
            json{{"id", id}, {"name", elementOf(entry, 0)}, {"image", elementOf(entry, 1)}});
    }
    return avatars;
}

std::vector<LevelVO> LoginReply::levelsOf(const json& values) {
    std::vector<LevelVO> levels;
    const json* list = ReplyValue::member(values, "levels");
    if (!list || !list->is_array()) {
        return levels;
    }
    for (const json& entry : *list) {
        const int id = static_cast<int>(levels.size()) + 1;
        levels.emplace_back(json{{"id", id}, {"points", ReplyValue::toInt(entry)}});
    }
    return levels;
}

LoginReply::Profile LoginReply::profileOf(const json& profile) {
    const json* properties = ReplyValue::member(profile, "properties");
    return {.id = textOf(profile, "id"),
            .name = textOf(profile, "name"),
            .email = properties ? textOf(*properties, "email") : ""};
}

std::string LoginReply::textOf(const json& object, const std::string& key) {
    const json* value = ReplyValue::member(object, key);
    return value && !value->is_null() ? ReplyValue::toText(*value) : "";
}
