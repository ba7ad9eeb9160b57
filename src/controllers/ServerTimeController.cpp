/*
 * Keeps the game's date in step with the server by storing one offset over the device's clock.
 * Timestamps from sign-in, profile and time replies all end in update(), which replaces the offset
 * and tells the bus about the resulting date. getDate() adds the offset to the device's clock at
 * each reading, so the date keeps running between replies.
 */
#include "controllers/ServerTimeController.h"

#include "events/ZulmoEvent.h"
#include "framework/CentralEventSystem.h"
#include "model/MainModel.h"
#include "model/ReplyValue.h"
#include "services/APICall.h"

namespace {

void raise(const std::string& type, EventData data) {
    ZulmoEvent event(type, std::move(data));
    CentralEventSystem::singleton().dispatchEvent(event);
}

}  // namespace

ServerTimeController::ServerTimeController() {
    auto& bus = CentralEventSystem::singleton();
    registrations_.push_back(
        bus.listen(ZulmoEvent::GET_PROFILE_SCORE, this, &ServerTimeController::onReplyWithTime));
    registrations_.push_back(
        bus.listen(ZulmoEvent::TIME_ARRIVED, this, &ServerTimeController::onTimeArrived));
    registrations_.push_back(
        bus.listen(ZulmoEvent::LOGIN, this, &ServerTimeController::onReplyWithTime));
}

// Sign-in and profile replies nest the timestamp in a "time" object, while the time reply holds it
// directly among its values. Without that object the offset stays and nothing is raised.
void ServerTimeController::onReplyWithTime(ZulmoEvent& event) {
    const nlohmann::json& values = event.values();
    const auto* time = ReplyValue::truthyMember(values, "time");
    if (!time || !time->is_object()) {
        return;
    }
    if (const auto* timestamp = ReplyValue::member(*time, "timestamp")) {
        update(ReplyValue::toWhole(*timestamp));
    }
}

void ServerTimeController::onTimeArrived(ZulmoEvent& event) {
    const nlohmann::json& values = event.values();
    if (const auto* timestamp = ReplyValue::member(values, "timestamp")) {
        update(ReplyValue::toWhole(*timestamp));
    }
}

ServerTimeController::Date ServerTimeController::getDate() const {
    std::int64_t seconds = DeviceClock::nowSeconds();
    // A server clock behind the device's is not applied.
    if (offset_ && *offset_ > 0) {
        seconds += *offset_;
    }
    return Date(std::chrono::seconds(seconds));
}

// With the device at 1000 and the server at 1060 the offset becomes 60, so a reading at device
// time 1010 gives 1070. A server at 940 stores -60, which getDate() leaves out.
void ServerTimeController::update(std::int64_t timestamp) {
    // Must be read before the offset changes, since the year and month events report the jump
    // between the two dates.
    const Date before = getDate();
    if (timestamp > 0) {
        offset_ = timestamp - DeviceClock::nowSeconds();
    }
    const Date after = getDate();
    // Sent as a double because milliseconds since 1970 do not fit a 32-bit int.
    raise(ZulmoEvent::TIME_UPDATED, static_cast<double>(after.time_since_epoch().count()) * 1000);
    if (DeviceClock::year(after) != DeviceClock::year(before)) {
        raise(ZulmoEvent::TIME_YEAR_UPDATE, DeviceClock::year(after));
    }
    if (DeviceClock::month(after) != DeviceClock::month(before)) {
        raise(ZulmoEvent::TIME_MONTH_UPDATE, DeviceClock::month(after));
    }
}

void ServerTimeController::sincronize() {
    MainModel::API->call(ZulmoEvent::TIME_ARRIVED, "getTime");
}
