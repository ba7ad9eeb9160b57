/*
 * Turns the decoded JSON answers of the sign-in screen into an outcome, table records and a
 * profile. Members are looked up through ReplyValue, so a missing one becomes null or empty text.
 * Both tables share one template that walks the list and numbers it, while each caller supplies
 * the function that builds a record's JSON fields.
 */
#include "model/LoginReply.h"

#include "model/ReplyValue.h"

namespace {

using json = nlohmann::json;

/// Element `index` of a list entry; null when the entry is no list or too short.
json elementOf(const json& entry, std::size_t index) {
    return entry.is_array() && index < entry.size() ? entry[index] : json();
}

/// One record per entry of the list `key`, numbered from 1; none when it is no list.
template <class Record, class Fields>
std::vector<Record> numbered(const json& values, const std::string& key, Fields fields) {
    std::vector<Record> records;
    const json* list = ReplyValue::member(values, key);
    if (!list || !list->is_array()) {
        return records;
    }
    for (const json& entry : *list) {
        // The size before the insertion plus 1 is the id, so ids follow list positions.
        records.emplace_back(fields(static_cast<int>(records.size()) + 1, entry));
    }
    return records;
}

}  // namespace

LoginReply::Outcome LoginReply::outcomeOf(const json* reply) {
    const json* code = reply ? ReplyValue::member(*reply, "code") : nullptr;
    if (!code || code->is_null()) {
        return Outcome::Unanswered;
    }
    // Numeric text counts too: "1" succeeds and "-2" is refused. NaN fails both comparisons below
    // and so ends as Incorrect.
    const double number = ReplyValue::toNumber(*code);
    if (number > 0) {
        return Outcome::Succeeded;
    }
    return number < 0 ? Outcome::Refused : Outcome::Incorrect;
}

std::vector<AvatarVO> LoginReply::avatarsOf(const json& values) {
    return numbered<AvatarVO>(values, "avatars", [](int id, const json& entry) {
        // A malformed entry still yields an avatar, with null for what it lacks, so the ids after
        // it do not shift.
        return json{{"id", id}, {"name", elementOf(entry, 0)}, {"image", elementOf(entry, 1)}};
    });
}

std::vector<LevelVO> LoginReply::levelsOf(const json& values) {
    return numbered<LevelVO>(values, "levels", [](int id, const json& entry) {
        return json{{"id", id}, {"points", ReplyValue::toInt(entry)}};
    });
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
