#pragma once
// The order of names in the game's lists: by name without regard to letter case, with
// Unicode's case folding, so that "Álvaro" and "álvaro" sit together.

#include <string>

/// True when `a` comes before `b`; names that differ only in case are equal.
bool nameBefore(const std::string& a, const std::string& b);
