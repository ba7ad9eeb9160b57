#pragma once
// The device's kind and scale factors: f device units per design unit, ratio pixels per device
// unit, fratio pixels per design unit, measured once at start from the host's description.

#include <optional>
#include <string>

#include "runtime/core/Geometry.h"

class Device {
  public:
    Device() = delete;

    static constexpr int BASE_WIDTH = 320;
    static constexpr int BASE_HEIGHT = 480;
    static constexpr bool USE_FACTOR = true;
    static constexpr bool NO_FACTOR = false;

    static inline int f = 0;
    /// Screen resolution in pixels (x the width, y the height).
    static inline std::optional<rt::Point> res;
    /// x: the height ratio, y: the width ratio.
    static inline rt::Point ratioP{0, 0};
    static inline double ratio = 1;
    static inline double fratio = 1;
    static inline double ratioPercent = 1;

    /// Measures from rt::HostInfo::current().
    static void detectDevice();

    static bool ios();
    static bool android();
    static bool IPAD();
    static bool IPHONE_PLUS();

    /// Spare height in design units divided among `parts` gaps, rounded down; never below 0.
    static int extra(int parts = 1);

    /// Back to the unmeasured state (tests).
    static void resetForTests();

  private:
    static inline std::string name_;
    static inline std::string device_;
    static inline double extraSaved_ = 0;
};
