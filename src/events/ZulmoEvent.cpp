/*
 * Lets handlers read an event's data as a JSON reply whatever kind of value it carries. payload()
 * finds or builds the JSON, and values(), code() and SUCCESS() interpret it, treating a reply
 * without a code as a success.
 */
#include "events/ZulmoEvent.h"

#include "model/ReplyValue.h"

namespace {

// Covers each kind of event data, as std::visit requires.
struct ToJson {
    nlohmann::json operator()(std::monostate) const { return nullptr; }
    nlohmann::json operator()(int value) const { return value; }
    nlohmann::json operator()(double value) const { return value; }
    nlohmann::json operator()(const std::string& value) const { return value; }
    /// A ranking row is an object without reply members.
    nlohmann::json operator()(const std::shared_ptr<EventRecord>&) const {
        return nlohmann::json::object();
    }
    /// A reply is read in place; only an absent one comes here.
    nlohmann::json operator()(const nlohmann::json&) const { return nullptr; }
    nlohmann::json operator()(const std::shared_ptr<nlohmann::json>&) const { return nullptr; }
    nlohmann::json operator()(const StatusId& value) const {
        return {{"status", value.status}, {"id", value.id}};
    }
};

}  // namespace

ZulmoEvent::ZulmoEvent(std::string type, EventData data, bool bubbles, bool cancellable)
    : ItemEvent(std::move(type), std::move(data), bubbles, cancellable) {}

// The action is copied separately because the constructor does not take it. Data held by shared
// pointer is shared with the original, not duplicated.
std::unique_ptr<rt::Event> ZulmoEvent::clone() const {
    auto copy = std::make_unique<ZulmoEvent>(type(), data);
    copy->action = action;
    return copy;
}

// Replies are returned by reference without copying. Other data is converted into converted_,
// which the next call overwrites, so references into a converted result must not be kept across
// calls.
const nlohmann::json& ZulmoEvent::payload() const {
    if (const auto* reply = std::get_if<nlohmann::json>(&data)) {
        return *reply;
    }
    if (const auto* shared = std::get_if<std::shared_ptr<nlohmann::json>>(&data)) {
        if (*shared) {
            return **shared;
        }
    }
    converted_ = std::visit(ToJson{}, data);
    return converted_;
}

// {"code": 1, "values": {"a": 2}} yields {"a": 2}, while {"a": 2} yields itself. The static null
// gives callers a valid reference when there is no reply.
const nlohmann::json& ZulmoEvent::values() const {
    static const nlohmann::json none;
    const nlohmann::json& reply = payload();
    if (const auto* values = ReplyValue::truthyMember(reply, "values")) {
        return *values;
    }
    return ReplyValue::truthy(reply) ? reply : none;
}

int ZulmoEvent::code() const {
    const auto* code = ReplyValue::truthyMember(payload(), "code");
    return code ? ReplyValue::toInt(*code) : 1;
}

// A code of -2 means failure and 3 means success.
bool ZulmoEvent::SUCCESS() const {
    const auto* code = ReplyValue::truthyMember(payload(), "code");
    return code ? ReplyValue::toNumber(*code) > 0 : true;
}
