#include "init/Launcher.h"

#include <sys/utsname.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "framework/UncaughtErrors.h"
#include "runtime/core/NativeApplication.h"
#include "runtime/host/HeadlessHost.h"
#include "runtime/host/HostInfo.h"
#include "runtime/host/SdlHost.h"

namespace {
std::string systemName() {
    utsname name{};
    return uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : "Linux";
}
}  // namespace

rt::Ref<Index> Launcher::launch(rt::Stage& stage, LaunchParameters parameters) {
    auto index = rt::make<Index>(std::move(parameters));
    stage.addChild(index);
    return index;
}

bool Launcher::frame(rt::FrameLoop& loop, rt::Millis time) {
    return UncaughtErrors::guard([&] { loop.frame(time); });
}

int Launcher::run(const CommandLine& line) {
    return line.headless ? runHeadless(line) : runWindow(line);
}

int Launcher::runHeadless(const CommandLine& line) {
    rt::HeadlessHost host(line.width, line.height);
    // A desktop is portrait-sized by its window: the stage is the whole screen.
    rt::HostInfo::current() = {systemName(), line.width, line.height};
    rt::Ref<Index> index;
    UncaughtErrors::guard([&] { index = launch(host.stage(), line.parameters); });
    auto& application = rt::NativeApplication::instance();
    const rt::Millis start = host.loop().clock().now();
    const auto wallStart = std::chrono::steady_clock::now();
    for (long k = 1; !application.exitRequested(); ++k) {
        rt::Millis elapsed = k * 1000 / 60;
        if (line.runMs && elapsed > *line.runMs) {
            break;
        }
        if (!line.runMs) {
            // A headless run without an end keeps the pace of a real one.
            std::this_thread::sleep_until(wallStart + std::chrono::milliseconds(elapsed));
        }
        frame(host.loop(), start + elapsed);
    }
    return application.exitStatus();
}

int Launcher::runWindow(const CommandLine& line) {
    rt::SdlHostOptions options;
    options.width = line.width;
    options.height = line.height;
    std::unique_ptr<rt::SdlHost> host;
    try {
        host = std::make_unique<rt::SdlHost>(options);
    } catch (const std::exception& error) {
        std::cerr << "Cannot open the window: " << error.what() << std::endl;
        return 1;
    }
    rt::HostInfo::current() = {rt::SdlHost::osDescription(), host->stage().stageWidth(),
                               host->stage().stageHeight()};
    rt::Ref<Index> index;
    UncaughtErrors::guard([&] { index = launch(host->stage(), line.parameters); });
    // An error escaping a frame ends run() early; running again goes on from the next frame.
    int status = 0;
    while (!UncaughtErrors::guard([&] { status = host->run(); })) {
    }
    return status;
}
