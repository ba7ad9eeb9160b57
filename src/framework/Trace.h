#pragma once
// The console trace of the game: one line on standard output per call, written only once
// turned on (the --trace option), so that a player's terminal shows only what matters.

#include <string>

void trace(const std::string& line);
/// Turns the trace on or off; lines traced before the first call are written then, when on.
void setTraceEnabled(bool on);
