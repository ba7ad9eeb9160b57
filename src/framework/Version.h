#pragma once
// The version of the build.

#include <string>

struct Version {
    static constexpr int Major = 1;
    static constexpr int Minor = 0;
    static constexpr int Build = 1;
    static constexpr int Revision = 0;
    static inline const std::string Tag = "";
    static inline const std::string Timestamp = "150617";
    static constexpr bool FINAL = true;

    /// "v1.0.001.0".
    static std::string toString();
    /// "1.0.1", as the console shows it at start.
    static std::string shortText();
};
