#pragma once
// The window host lives in a module of its own beside the executable, opened only when a
// window is asked for: a headless run loads no display, input or sound library. The module
// holds the SDL host and the window's script target; everything else it calls is the
// executable's own.

#include <optional>

struct CommandLine;
struct Script;

namespace WindowRun {

/// Runs the game in a window until it closes (following `script` when given); the exit
/// status.
using Entry = int (*)(const CommandLine& line, const std::optional<Script>& script);

inline constexpr const char* MODULE = "zulmo-quiz-window.so";
inline constexpr const char* ENTRY = "zq_run_window";

}  // namespace WindowRun
