// The server-corrected date.
#include <gtest/gtest.h>

#include "ModelFixture.h"

namespace model_test {
namespace {

using nlohmann::json;

class ServerTime : public ModelFixture {
  protected:
    static std::int64_t seconds(ServerTimeController::Date date) {
        return date.time_since_epoch().count();
    }
    static std::int64_t deviceSeconds() { return kStartMillis / 1000; }

    // Goes straight onto the bus, so no request has to be answered.
    void raiseReply(const std::string& type, const json& reply) {
        ZulmoEvent event(type, reply);
        CentralEventSystem::singleton().dispatchEvent(event);
    }

    void SetUp() override {
        ModelFixture::SetUp();
        // Makes the utilities object before a test raises a reply.
        Utils::instance();
    }
};

TEST_F(ServerTime, DeviceTimeUntilATimestampArrives) {
    EXPECT_EQ(seconds(Utils::TIME()), deviceSeconds());
    rt::Clock::main().advanceBy(2500);
    // 2500 milliseconds move the date by 2: the fraction is dropped.
    EXPECT_EQ(seconds(Utils::TIME()), deviceSeconds() + 2) << "whole seconds";
}

TEST_F(ServerTime, SignInReplyAheadOfTheDeviceMovesTheDateAhead) {
    // The server is 3600 seconds ahead. That difference is kept as an offset, so ten seconds later
    // the date is 3610 past the start.
    raiseReply(ZulmoEvent::LOGIN,
               {{"code", 1}, {"values", {{"time", {{"timestamp", deviceSeconds() + 3600}}}}}});
    EXPECT_EQ(seconds(Utils::TIME()), deviceSeconds() + 3600);
    rt::Clock::main().advanceBy(10000);
    EXPECT_EQ(seconds(Utils::TIME()), deviceSeconds() + 3610) << "the offset stays";
}

TEST_F(ServerTime, AServerBehindTheDeviceIsNotApplied) {
    // An hour behind would give a negative offset, and the date stays on device time.
    raiseReply(ZulmoEvent::GET_PROFILE_SCORE,
               {{"values", {{"time", {{"timestamp", deviceSeconds() - 3600}}}}}});
    EXPECT_EQ(seconds(Utils::TIME()), deviceSeconds());
}

TEST_F(ServerTime, TimeReplyAndUpdateAnnouncements) {
    bus.watch(ZulmoEvent::TIME_UPDATED);
    bus.watch(ZulmoEvent::TIME_YEAR_UPDATE);
    bus.watch(ZulmoEvent::TIME_MONTH_UPDATE);
    // 2025-01-15: a new year and a new month.
    const std::int64_t nextYear = 1736942400;
    // This reply carries the timestamp directly in values, not inside "time". The date jumps from
    // June 2024 to January 2025, so year and month change together.
    raiseReply(ZulmoEvent::TIME_ARRIVED, {{"values", {{"timestamp", nextYear}}}});
    EXPECT_EQ(seconds(Utils::TIME()), nextYear);
    ASSERT_EQ(bus.types(),
              (std::vector<std::string>{ZulmoEvent::TIME_UPDATED, ZulmoEvent::TIME_YEAR_UPDATE,
                                        ZulmoEvent::TIME_MONTH_UPDATE}));
    // The announcement carries milliseconds as a double, a thousand times the timestamp.
    EXPECT_EQ(std::get<double>(bus.entries[0].data), nextYear * 1000.0);
    EXPECT_EQ(std::get<int>(bus.entries[1].data), 2025);
    // Months count from 0, so January is 0.
    EXPECT_EQ(std::get<int>(bus.entries[2].data), 0);
}

TEST_F(ServerTime, RepliesWithoutTimeChangeNothing) {
    bus.watch(ZulmoEvent::TIME_UPDATED);
    // In turn: a refusal without values, a time that is no object, and a body without any key.
    raiseReply(ZulmoEvent::LOGIN, {{"code", -1}, {"msg", "no"}});
    raiseReply(ZulmoEvent::GET_PROFILE_SCORE, {{"values", {{"time", 0}}}});
    raiseReply(ZulmoEvent::TIME_ARRIVED, json::object());
    EXPECT_TRUE(bus.entries.empty());
    EXPECT_EQ(seconds(Utils::TIME()), deviceSeconds());
}

TEST_F(ServerTime, SincronizeAsksForTheServerTime) {
    ServerTimeController controller;
    controller.sincronize();
    EXPECT_EQ(http.lastSent().fields, (rt::FormFields{{"action", "getTime"}}));
}

}  // namespace
}  // namespace model_test
