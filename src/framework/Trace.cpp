#include "framework/Trace.h"

#include <iostream>
#include <optional>
#include <vector>

namespace {

struct TraceState {
    /// Unset until the command line is read: lines of that time (the bus is made before
    /// main) wait for the decision.
    std::optional<bool> enabled;
    std::vector<std::string> early;
};

TraceState& state() {
    static TraceState traceState;
    return traceState;
}

/// Lines kept while undecided; the start-up writes only a few.
constexpr std::size_t MAX_EARLY_LINES = 64;

}  // namespace

void trace(const std::string& line) {
    TraceState& s = state();
    if (!s.enabled) {
        if (s.early.size() < MAX_EARLY_LINES) {
            s.early.push_back(line);
        }
    } else if (*s.enabled) {
        std::cout << line << std::endl;
    }
}

void setTraceEnabled(bool on) {
    TraceState& s = state();
    const bool undecided = !s.enabled;
    s.enabled = on;
    if (undecided && on) {
        for (const std::string& line : s.early) {
            std::cout << line << std::endl;
        }
    }
    s.early.clear();
}
