#pragma once
// Stops start-up on a file that cannot be read or parsed: the console says which file and
// why, and the application exits with a non-zero status.

#include <string>

class StartupFailure {
  public:
    static constexpr int EXIT_STATUS = 2;

    static void stop(const std::string& file, const std::string& why);
    /// Whether start-up has been stopped, and the console line (tests).
    static bool stopped();
    static const std::string& message();
    static void resetForTests();
};
