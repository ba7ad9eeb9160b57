/*
 * Takes a parsed command line to an exit status: the script is read first, then the headless or
 * the window host runs the game. For a headless run the host, pacer and network polling are put
 * together here, the Index goes on the stage, and frames run through a HeadlessTarget until the
 * script, the given time or the application ends. Settings shared by the whole process, such as
 * the host information, the connection factory and the device epoch, are made before the Index is
 * launched, because launching begins the start-up. The window run is handed to a module opened at
 * run time.
 */
#include "init/Launcher.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

#include "framework/UncaughtErrors.h"
#include "init/HeadlessTarget.h"
#include "init/NetworkActivity.h"
#include "init/Pacer.h"
#include "init/ScriptRunner.h"
#include "init/window/WindowRun.h"
#include "model/DeviceClock.h"
#include "runtime/core/NativeApplication.h"
#include "runtime/host/HeadlessHost.h"
#include "runtime/host/HostInfo.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/NetLoop.h"
#include "runtime/net/Reachability.h"
#include "runtime/net/RtmpConnection.h"
#include "services/Red5Conn.h"

namespace {
// Gives the system's name and release, such as "Linux 6.1.0", or just "Linux" when uname fails.
std::string systemName() {
    utsname name{};
    return uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : "Linux";
}
/// Runs the script, or the given clock time, or until the application ends; returns the exit
/// status.
int runToEnd(HeadlessTarget& target, const CommandLine& line, const std::optional<Script>& script) {
    // A script's status comes from the runner; the two other ways of running return the status the
    // application asked to exit with.
    ScriptRunner runner(target, ScriptRunner::Probe::game(), std::cout, std::cerr);
    if (script) {
        return runner.run(*script);
    }
    if (line.runMs) {
        runner.runFor(*line.runMs);
    } else {
        while (!target.ended()) {
            // The target takes the earlier of the pacer's time and this limit, so the largest
            // value leaves the choice to the pacer alone.
            target.frame(std::numeric_limits<rt::Millis>::max());
        }
    }
    return rt::NativeApplication::instance().exitStatus();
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
    // Read before any host exists, so a bad script ends the run without opening a window or
    // starting the game.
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
    // Subtracting the clock's reading gives the wall time of its zero: at wall time 1000000 with
    // the clock at 250, the epoch is 999750.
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
    // A given run time comes first, even along with --fast-clock: the empty function is never
    // busy, so frames do not wait for network replies.
    if (line.runMs) {
        pacer.setFast({});
    } else if (line.fastClock) {
        // Both closures share this one counter. The factory wraps each connection it makes so that
        // its attempts and calls are counted, and the pacer asks the same counter whether to slow
        // down to the wall clock.
        auto activity = rt::make<NetworkActivity>(Pacer::steadyClock());
        Red5Conn::setConnectionFactory(
            [activity] { return activity->watch(rt::make<rt::RtmpConnection>()); });
        pacer.setFast([activity] { return activity->busy(); });
    }
    // Opened before the run, so that a log that cannot be written is known at once.
    std::ofstream frameLog;
    if (!line.frameLogPath.empty()) {
        frameLog.open(line.frameLogPath, std::ios::trunc);
        if (!frameLog) {
            std::cerr << "cannot write the frame log " << line.frameLogPath << std::endl;
            return 1;
        }
    }
    setDeviceEpoch(host.loop().clock());
    // Declared after the host, so this reference is released before the host is destroyed. An
    // error during the launch is dropped and the frames run all the same.
    rt::Ref<Index> index;
    UncaughtErrors::guard([&] { index = launch(host.stage(), line.parameters); });
    HeadlessTarget target(host, pacer);
    if (line.composite) {
        target.compositeEveryFrame();
    }
    if (frameLog.is_open()) {
        target.logFrames();
    }
    const int status = runToEnd(target, line, script);
    // Written only now, so that no frame's timing pays for the writing.
    if (frameLog.is_open()) {
        target.writeFrameLog(frameLog);
        // Closing flushes what is still buffered, so the test after it also catches a write that
        // fails only then. A run that already failed keeps its own status.
        frameLog.close();
        if (!frameLog) {
            std::cerr << "cannot write the frame log " << line.frameLogPath << std::endl;
            return status == 0 ? 1 : status;
        }
    }
    return status;
}

int Launcher::runWindow(const CommandLine& line, const std::optional<Script>& script) {
    // From the executable's own folder only: never a module found on a library search path.
    std::error_code error;
    // Resolves symbolic links, so a link to the executable still leads to the folder that holds
    // the module. With the error argument a failure is reported here and not thrown.
    auto self = std::filesystem::canonical("/proc/self/exe", error);
    if (error) {
        std::cerr << "Cannot open the window: the game's own folder is unknown" << std::endl;
        return 1;
    }
    std::string path = (self.parent_path() / WindowRun::MODULE).string();
    // Opened once and kept: the window's libraries stay until the process ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The entry stays null both when the module does not open and when it lacks the symbol, so one
    // test covers the two and dlerror() tells which it was.
    auto entry =
        module ? reinterpret_cast<WindowRun::Entry>(dlsym(module, WindowRun::ENTRY)) : nullptr;
    if (!entry) {
        std::cerr << "Cannot open the window: " << dlerror() << std::endl;
        return 1;
    }
    return entry(line, script);
}
