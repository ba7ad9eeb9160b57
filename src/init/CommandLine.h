#pragma once
// The executable's arguments: the host's own options (--headless, --size WxH, --package DIR,
// --run-ms N) and the launch parameters, every other --NAME=value.

#include <optional>
#include <string>
#include <vector>

#include "framework/TivelCore.h"

struct CommandLine {
    bool headless = false;
    int width = 360;
    int height = 640;
    /// Empty: the "package" folder next to the executable.
    std::string packageDir;
    /// Headless only: run this much clock time as fast as possible, then end.
    std::optional<long> runMs;
    LaunchParameters parameters;
    /// Why the arguments cannot be used; empty when they can.
    std::string error;

    static CommandLine parse(const std::vector<std::string>& arguments);
    static const char* usage();
};
