#pragma once
// The executable's arguments: the host's own options (--headless, --size WxH, --package DIR,
// --run-ms N, --script FILE, --fast-clock, --composite, --frame-log FILE, --assume-online,
// --time-scale N, --trace, --help)
// and the launch parameters, every other --NAME=value.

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
    /// The commands to run instead of a player; empty for none.
    std::string scriptPath;
    /// Headless only: waits run as fast as the game can while no network reply is pending.
    bool fastClock = false;
    /// Headless only: every frame is composited, as the window does, not only for screenshots.
    bool composite = false;
    /// Headless only (and compositing): a line per frame that drew is written to this file.
    std::string frameLogPath;
    /// The network counts as usable whatever the machine's interfaces say (loopback servers).
    bool assumeOnline = false;
    /// The clock, timers and tweens run this many times faster than the wall clock, to play
    /// against a development server started with the same --time-scale.
    int timeScale = 1;
    static constexpr int MAX_TIME_SCALE = 100;
    /// The game's console trace lines are written.
    bool trace = false;
    /// Only the usage is asked for.
    bool help = false;
    LaunchParameters parameters;
    /// Why the arguments cannot be used; empty when they can.
    std::string error;

    static CommandLine parse(const std::vector<std::string>& arguments);
    static const char* usage();
};
