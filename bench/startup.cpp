// Start-up of the headless game to the settled sign-in screen at 720 by 1280 (a child process
// per run, following a script), timed beside reading and decoding the pictures that screen
// draws (the sprite sheet and the background) in the same loop. The start-up ends when the
// child reports the settled screen; what it does after that (a pause, then quitting and freeing
// everything) is not counted.
//
// `x_decode` is the child's processor time until then over the decoding's: the work of starting
// up. The real clock also waits for the screen's entrance animation and paces the frames while
// the network is busy: `x_decode_paced` is that wall time over the decoding's, and
// `x_decode_fast` the wall time when frames run on the fast clock. `peak_mb` is the child's peak
// resident memory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "runtime/image/Picture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;
using Steady = std::chrono::steady_clock;

fs::path buildDir() {
    return fs::canonical("/proc/self/exe").parent_path().parent_path();
}

Seconds processorNow() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return Seconds(double(now.tv_sec) + double(now.tv_nsec) / 1e9);
}

/// The processor time of the process `pid` so far, its ended threads' included.
Seconds processorOf(pid_t pid) {
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
        return Seconds(0);
    }
    return Seconds(double(used.tv_sec) + double(used.tv_nsec) / 1e9);
}

struct Run {
    Seconds wall{};
    Seconds processor{};
    long peakKib = 0;
};

/// Runs the game until it reports the settled sign-in screen, then lets it quit.
std::optional<Run> startUp(const fs::path& script, const fs::path& store, bool fastClock) {
    std::string app = (buildDir() / "zulmo-quiz").string();
    std::string package = (buildDir() / "package").string();
    std::vector<std::string> args = {app,         "--headless", "--size",   "720x1280",
                                     "--package", package,      "--script", script.string()};
    if (fastClock) {
        args.emplace_back("--fast-clock");
    }
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        return std::nullopt;
    }
    setenv("ZQ_STORE_DIR", store.c_str(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = 0;
    const auto start = Steady::now();
    const int spawned = posix_spawn(&pid, app.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    Run run;
    bool settled = false;
    std::FILE* lines = fdopen(out[0], "r");
    char line[256];
    while (std::fgets(line, sizeof line, lines)) {
        if (!settled && std::string(line) == "section: login\n") {
            run.wall = Steady::now() - start;
            run.processor = processorOf(pid);
            settled = true;
        }
    }
    std::fclose(lines);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!settled || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    run.peakKib = usage.ru_maxrss;
    return run;
}

void BM_StartUpToSignIn(benchmark::State& state) {
    // A fixed threshold gives every picture fresh pages, as in the child, instead of reusing
    // the last decoding's.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    fs::path dir = fs::temp_directory_path() / ("zq-bench-startup-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path script = dir / "script.txt";
    // The pause keeps the child idle while its processor time is read.
    std::ofstream(script) << "await login 20000\nsection\nwait 200\nquit\n";
    const fs::path package = buildDir() / "package";
    const std::vector<std::string> pictures = {
        (package / "assets" / "assetsHD.png").string(),
        (package / "storage/images/background.png").string()};
    Seconds startProcessor{}, pacedTime{}, fastTime{}, decodeTime{}, decodeProcessor{};
    long peak = 0;
    for (auto _ : state) {
        const auto wallBefore = Steady::now();
        const Seconds processorBefore = processorNow();
        for (const std::string& picture : pictures) {
            benchmark::DoNotOptimize(rt::Picture::load(picture));
        }
        decodeProcessor += processorNow() - processorBefore;
        decodeTime += Steady::now() - wallBefore;
        const auto paced = startUp(script, dir / "store", false);
        const auto fast = startUp(script, dir / "store", true);
        if (!paced || !fast) {
            state.SkipWithError("the game did not reach the sign-in screen");
            break;
        }
        peak = std::max({peak, paced->peakKib, fast->peakKib});
        startProcessor += paced->processor;
        pacedTime += paced->wall;
        fastTime += fast->wall;
        state.SetIterationTime(paced->processor.count());
    }
    fs::remove_all(dir);
    state.counters["x_decode"] = startProcessor / decodeProcessor;
    state.counters["x_decode_paced"] = pacedTime / decodeTime;
    state.counters["x_decode_fast"] = fastTime / decodeTime;
    state.counters["decode_ms"] = decodeTime.count() * 1000 / double(state.iterations());
    state.counters["peak_mb"] = double(peak) / 1024;
}
BENCHMARK(BM_StartUpToSignIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
