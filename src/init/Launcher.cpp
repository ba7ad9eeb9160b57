#include "init/Launcher.h"

#include <sys/utsname.h>

#include <chrono>
#include <iostream>
#include <limits>

#include "framework/UncaughtErrors.h"
#include "init/HeadlessTarget.h"
#include "init/NetworkActivity.h"
#include "init/Pacer.h"
#include "init/ScriptRunner.h"
#include "init/WindowTarget.h"
#include "model/DeviceClock.h"
#include "runtime/core/NativeApplication.h"
#include "runtime/host/HeadlessHost.h"
#include "runtime/host/HostInfo.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/NetLoop.h"
#include "runtime/net/Reachability.h"
#include "runtime/net/RtmpConnection.h"
#include "runtime/sdl/SdlHost.h"
#include "services/Red5Conn.h"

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

void Launcher::pollNetwork(rt::FrameLoop& loop) {
    loop.addPoller([] { rt::HttpClient::main().poll(); });
    loop.addPoller([] { rt::NetLoop::poll(); });
}

int Launcher::run(const CommandLine& line) {
    std::optional<Script> script;
    if (!line.scriptPath.empty()) {
        std::string error;
        script = Script::load(line.scriptPath, error);
        if (!script) {
            std::cerr << error << std::endl;
            return BAD_SCRIPT;
        }
    }
    if (line.assumeOnline) {
        rt::Reachability::main().setForcedOnline(true);
    }
    return line.headless ? runHeadless(line, script) : runWindow(line, script);
}

void Launcher::setDeviceEpoch(const rt::Clock& clock) {
    using namespace std::chrono;
    auto wall = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    DeviceClock::setEpochAtStart(wall - clock.now());
}

int Launcher::runHeadless(const CommandLine& line, const std::optional<Script>& script) {
    rt::HeadlessHost host(line.width, line.height);
    pollNetwork(host.loop());
    // A desktop is portrait-sized by its window: the stage is the whole screen.
    rt::HostInfo::current() = {systemName(), line.width, line.height};
    Pacer pacer(Pacer::steadyClock(), Pacer::threadSleep());
    pacer.setTimeScale(line.timeScale);
    if (line.runMs) {
        pacer.setFast({});
    } else if (line.fastClock) {
        auto activity = rt::make<NetworkActivity>(Pacer::steadyClock());
        Red5Conn::setConnectionFactory(
            [activity] { return activity->watch(rt::make<rt::RtmpConnection>()); });
        pacer.setFast([activity] { return activity->busy(); });
    }
    setDeviceEpoch(host.loop().clock());
    rt::Ref<Index> index;
    UncaughtErrors::guard([&] { index = launch(host.stage(), line.parameters); });
    HeadlessTarget target(host, pacer);
    ScriptRunner runner(target, ScriptRunner::Probe::game(), std::cout, std::cerr);
    if (script) {
        return runner.run(*script);
    }
    if (line.runMs) {
        runner.runFor(*line.runMs);
    } else {
        while (!target.ended()) {
            target.frame(std::numeric_limits<rt::Millis>::max());
        }
    }
    return rt::NativeApplication::instance().exitStatus();
}

int Launcher::runWindow(const CommandLine& line, const std::optional<Script>& script) {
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
    pollNetwork(host->loop());
    rt::HostInfo::current() = {rt::SdlHost::osDescription(), host->stage().stageWidth(),
                               host->stage().stageHeight()};
    setDeviceEpoch(host->loop().clock());
    rt::Ref<Index> index;
    UncaughtErrors::guard([&] { index = launch(host->stage(), line.parameters); });
    if (script) {
        WindowTarget target(*host, Pacer::steadyClock(), Pacer::threadSleep());
        return ScriptRunner(target, ScriptRunner::Probe::game(), std::cout, std::cerr).run(*script);
    }
    // An error escaping a frame ends run() early; running again goes on from the next frame.
    int status = 0;
    while (!UncaughtErrors::guard([&] { status = host->run(); })) {
    }
    return status;
}
