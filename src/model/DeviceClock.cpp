/*
 * Adds the runtime clock to the start time for calendar time, and splits dates into year and month
 * in the local time zone.
 */
#include "model/DeviceClock.h"

#include <ctime>

#include "runtime/core/Clock.h"
#include "runtime/core/Resets.h"

namespace {

std::tm localTime(DeviceClock::Date date) {
    const std::time_t seconds = static_cast<std::time_t>(date.time_since_epoch().count());
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return parts;
}

}  // namespace

std::int64_t DeviceClock::nowMillis() {
    return epochAtStart_ + rt::Clock::main().now();
}

std::int64_t DeviceClock::nowSeconds() {
    // Rounds down on both sides of 1970: 1999 gives 1, and -1500 gives -(2499 / 1000) = -2, where
    // plain division would give -1.
    const std::int64_t millis = nowMillis();
    return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}

int DeviceClock::year(Date date) {
    // tm_year counts from 1900, so 2024 arrives as 124.
    return localTime(date).tm_year + 1900;
}

int DeviceClock::month(Date date) {
    return localTime(date).tm_mon;
}

namespace {

const rt::Resets reset{rt::ResetStage::Model, [] { DeviceClock::setEpochAtStart(0); }};

}  // namespace
