// The zulmo-quiz executable: reads the command line, finds the package and runs the game.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "framework/Trace.h"
#include "init/CommandLine.h"
#include "init/Launcher.h"
#include "init/Script.h"
#include "runtime/core/Package.h"

namespace {
// Asks the /proc/self/exe link first, so the answer does not depend on how the program was called
// or on the working directory. argv[0] made absolute serves only when the link cannot be resolved.
std::filesystem::path executableDir(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::canonical("/proc/self/exe", error);
    return (error ? std::filesystem::absolute(argv0) : self).parent_path();
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine line = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (line.help) {
        std::cout << CommandLine::usage() << Script::help();
        return 0;
    }
    if (!line.error.empty()) {
        std::cerr << line.error << "\n" << CommandLine::usage() << Script::help();
        return 64;
    }
    setTraceEnabled(line.trace);
    // The package root has to be set before Launcher::run. A directory given on the command line
    // wins over the "package" folder beside the executable.
    rt::Package::setRoot(line.packageDir.empty() ? executableDir(argv[0]) / "package"
                                                 : std::filesystem::path(line.packageDir));
    return Launcher::run(line);
}
