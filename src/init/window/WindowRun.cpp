/*
 * Opens the SDL window, launches the game on its stage, then follows the script or runs the host's
 * loop, and returns the exit status. The host has to exist first, because the network polling, the
 * device epoch and the launch all use its loop, clock or stage.
 */
#include "init/window/WindowRun.h"

#include <iostream>
#include <memory>

#include "framework/UncaughtErrors.h"
#include "init/CommandLine.h"
#include "init/Launcher.h"
#include "init/Pacer.h"
#include "init/Script.h"
#include "init/ScriptRunner.h"
#include "init/window/WindowTarget.h"
#include "runtime/host/HostInfo.h"
#include "runtime/sdl/SdlHost.h"

// C linkage keeps the symbol spelled exactly as WindowRun::ENTRY.
extern "C" int zq_run_window(const CommandLine& line, const std::optional<Script>& script) {
    rt::SdlHostOptions options;
    options.width = line.width;
    options.height = line.height;
    options.timeScale = line.timeScale;
    std::unique_ptr<rt::SdlHost> host;
    try {
        host = std::make_unique<rt::SdlHost>(options);
    } catch (const std::exception& error) {
        std::cerr << "Cannot open the window: " << error.what() << std::endl;
        return 1;
    }
    Launcher::pollNetwork(host->loop());
    rt::HostInfo::current() = {rt::SdlHost::osDescription(), host->stage().stageWidth(),
                               host->stage().stageHeight()};
    Launcher::setDeviceEpoch(host->loop().clock());
    // Held until this function returns, and declared after host so that it is released before the
    // host.
    rt::Ref<Index> index;
    UncaughtErrors::guard([&] { index = Launcher::launch(host->stage(), line.parameters); });
    if (script) {
        WindowTarget target(*host, Pacer::steadyClock(), Pacer::threadSleep());
        return ScriptRunner(target, ScriptRunner::Probe::game(), std::cout, std::cerr).run(*script);
    }
    // An error escaping a frame ends run() early; running again goes on from the next frame.
    int status = 0;
    // status is set only by a run() that returns normally.
    while (!UncaughtErrors::guard([&] { status = host->run(); })) {
    }
    return status;
}

// The executable finds the entry by name; this keeps its type checked against the header.
[[maybe_unused]] static constexpr WindowRun::Entry entryType = zq_run_window;
