#pragma once
// Starts the application on a stage and runs it on a host: the window by default, or the
// headless host. Every frame runs with uncaught errors dropped.

#include "init/CommandLine.h"
#include "init/Index.h"
#include "runtime/core/Clock.h"

namespace rt {
class FrameLoop;
class Stage;
}  // namespace rt

class Launcher {
  public:
    /// Puts a new Index on the stage, which starts the start-up chain.
    static rt::Ref<Index> launch(rt::Stage& stage, LaunchParameters parameters);
    /// One frame ending at `time`; false when an error escaped a handler and was dropped.
    static bool frame(rt::FrameLoop& loop, rt::Millis time);
    /// Runs the whole application as the command line says; returns the exit status.
    static int run(const CommandLine& line);

  private:
    static int runHeadless(const CommandLine& line);
    static int runWindow(const CommandLine& line);
};
