#pragma once
// Starts the application on a stage and runs it on a host: the window by default (from the
// window module, see init/window/WindowRun.h), or the headless host; either may follow a
// script instead of a player. Every frame polls the network and runs with uncaught errors
// dropped.

#include <optional>

#include "init/CommandLine.h"
#include "init/Index.h"
#include "init/Script.h"
#include "runtime/core/Clock.h"

namespace rt {
class FrameLoop;
class Stage;
}  // namespace rt

class Launcher {
  public:
    /// The status of a run whose script cannot be read or has a malformed line.
    static constexpr int BAD_SCRIPT = 65;

    /// Puts a new Index on the stage, which starts the start-up chain.
    static rt::Ref<Index> launch(rt::Stage& stage, LaunchParameters parameters);
    /// One frame ending at `time`; false when an error escaped a handler and was dropped.
    static bool frame(rt::FrameLoop& loop, rt::Millis time);
    /// Makes every frame of `loop` first run the finished HTTP transfers and socket events.
    static void pollNetwork(rt::FrameLoop& loop);
    /// Runs the whole application as the command line says; returns the exit status.
    static int run(const CommandLine& line);
    /// Gives the device clock the wall-clock time at which `clock` read 0.
    static void setDeviceEpoch(const rt::Clock& clock);

  private:
    static int runHeadless(const CommandLine& line, const std::optional<Script>& script);
    /// Opens the window module and runs the game there.
    static int runWindow(const CommandLine& line, const std::optional<Script>& script);
};
