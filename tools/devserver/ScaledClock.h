#pragma once
// A clock that runs a whole number of times faster than another from the moment it is made,
// so that rounds take seconds in tests while every part of the server still agrees on now.

#include "Clock.h"

namespace devserver {

class ScaledClock : public Clock {
  public:
    ScaledClock(const Clock& base, int scale)
        : base_(base), scale_(scale), anchorMs_(base.nowMs()) {}
    std::int64_t nowMs() const override { return anchorMs_ + (base_.nowMs() - anchorMs_) * scale_; }
    int scale() const { return scale_; }

  private:
    const Clock& base_;
    int scale_;
    std::int64_t anchorMs_;
};

}  // namespace devserver
