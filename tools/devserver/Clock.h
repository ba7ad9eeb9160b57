#pragma once
// The server's notion of now, injected so that tests and the round clock can drive time.

#include <cstdint>

namespace devserver {

class Clock {
  public:
    virtual ~Clock() = default;
    /// Milliseconds since 1 January 1970, UTC.
    virtual std::int64_t nowMs() const = 0;
};

}  // namespace devserver
