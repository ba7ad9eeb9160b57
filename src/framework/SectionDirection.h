#pragma once
// Directions of a section change: "left" goes forward, "right" back, "normal" in place.

#include <string>

struct SectionDirection {
    static inline const std::string LEFT = "left";
    static inline const std::string RIGHT = "right";
    static inline const std::string NORMAL = "normal";
};
