#pragma once
// The device's calendar time: the wall-clock time at which the runtime clock read 0, given by
// the host at launch, plus the runtime clock's milliseconds. No game code reads the wall clock.

#include <chrono>
#include <cstdint>

class DeviceClock {
  public:
    using Date = std::chrono::sys_seconds;

    /// The host's wall-clock reading (milliseconds since 1970) for runtime clock time 0.
    static void setEpochAtStart(std::int64_t unixMillis) { epochAtStart_ = unixMillis; }
    static std::int64_t nowMillis();
    /// Whole seconds since 1970, fraction cut off.
    static std::int64_t nowSeconds();
    static Date now() { return Date(std::chrono::seconds(nowSeconds())); }

    /// The year (e.g. 2024) and month (0-11) of `date` in the device's time zone.
    static int year(Date date);
    static int month(Date date);

  private:
    static inline std::int64_t epochAtStart_ = 0;
};
