#pragma once
// A clock that runs a whole number of times faster than another, so that rounds take seconds
// in tests while every part of the server still agrees on now. It starts at the next round's
// start, so that a test knows the round's phase from the moment the server came up.

#include "Clock.h"
#include "GameRules.h"

namespace devserver {

class ScaledClock : public Clock {
  public:
    ScaledClock(const Clock& base, int scale)
        : base_(base),
          scale_(scale),
          anchorMs_(base.nowMs()),
          startMs_(rules::roundStartMs(rules::roundIdAt(anchorMs_) + 1)) {}
    std::int64_t nowMs() const override { return startMs_ + (base_.nowMs() - anchorMs_) * scale_; }
    int scale() const { return scale_; }

  private:
    const Clock& base_;
    int scale_;
    std::int64_t anchorMs_;
    std::int64_t startMs_;
};

}  // namespace devserver
