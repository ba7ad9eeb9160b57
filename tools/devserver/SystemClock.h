#pragma once
// The wall clock, for the running server.

#include "Clock.h"

namespace devserver {

class SystemClock : public Clock {
  public:
    std::int64_t nowMs() const override;
};

}  // namespace devserver
