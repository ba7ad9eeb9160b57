#pragma once
// Random numbers fit for credentials (generated passwords), from the system's secure source.

#include <cstdint>

namespace rt {

class SecureRandom {
  public:
    /// Uniform in [0, upperBound), without modulo bias; 0 when upperBound is below 2.
    static std::uint32_t uniform(std::uint32_t upperBound);
};

}  // namespace rt
