#pragma once
// Flows of a section change: "swipe" (and "cross") move both sections together; "normal" moves
// the old one out before the new one comes in.

#include <string>

struct SectionFlow {
    static inline const std::string SWIPE = "swipe";
    static inline const std::string CROSS = "cross";
    static inline const std::string NORMAL = "normal";
};
