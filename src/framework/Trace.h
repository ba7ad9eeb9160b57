#pragma once
// The console trace of the game: one line on standard output per call.

#include <string>

void trace(const std::string& line);
