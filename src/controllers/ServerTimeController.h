#pragma once
// Learns the server's clock from the sign-in, profile and time replies, so the game's date
// (`Utils::TIME`) follows the server when the device's clock is behind it.

#include <cstdint>
#include <optional>
#include <vector>

#include "model/DeviceClock.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Registration.h"

class ZulmoEvent;

class ServerTimeController : public rt::RefCounted {
  public:
    using Date = DeviceClock::Date;

    /// Subscribes to "GET_PROFILE_SCORE", "TIME_ARRIVED" and "LOGIN" on the bus.
    ServerTimeController();

    /// The device's time in whole seconds, plus the offset when the server is ahead.
    Date getDate() const;
    /// Takes a server time in whole seconds since 1970 (0 or less keeps the offset), then
    /// raises "TIME_UPDATED" with the date in milliseconds since 1970, and the new year or
    /// month when they changed.
    void update(std::int64_t timestamp);
    /// Asks the server for its time ("getTime").
    void sincronize();

  private:
    void onReplyWithTime(ZulmoEvent& event);
    void onTimeArrived(ZulmoEvent& event);

    std::optional<std::int64_t> offset_;
    std::vector<rt::Registration> registrations_;
};
