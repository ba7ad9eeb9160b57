#pragma once
// What the host knows of the machine: the operating system's description and the screen's
// resolution in pixels for the portrait orientation. The host fills it before the application
// starts.

#include <string>

namespace rt {

struct HostInfo {
    std::string osDescription;
    int screenWidth = 0;
    int screenHeight = 0;

    /// The process-wide values.
    static HostInfo& current() {
        static HostInfo info;
        return info;
    }
};

}  // namespace rt
