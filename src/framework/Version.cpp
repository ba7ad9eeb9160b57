/*
 * Formats the version constants; toString pads Build to three digits, shortText does not.
 */
#include "framework/Version.h"

#include <fmt/format.h>

std::string Version::toString() {
    return fmt::format("v{}.{}.{:03}.{}", Major, Minor, Build, Revision);
}

std::string Version::shortText() {
    return fmt::format("{}.{}.{}", Major, Minor, Build);
}
