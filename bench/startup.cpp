// Start-up of the headless game to the settled sign-in screen at 720 by 1280 (a child process
// per run, following a script), timed beside reading and decoding the sprite sheet that screen
// draws, in the same loop: `x_decode` is the ratio of the two, `peak_mb` the child's peak
// resident memory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/image/Picture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

fs::path buildDir() {
    return fs::canonical("/proc/self/exe").parent_path().parent_path();
}

Seconds timed(auto&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

/// Runs the game to the sign-in screen and back out; returns the child's peak resident KiB.
long startUp(const fs::path& script, const fs::path& store) {
    std::string app = (buildDir() / "zulmo-quiz").string();
    std::string package = (buildDir() / "package").string();
    std::vector<std::string> args = {app,         "--headless", "--size",   "720x1280",
                                     "--package", package,      "--script", script.string()};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    setenv("ZQ_STORE_DIR", store.c_str(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, app.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

void BM_StartUpToSignIn(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("zq-bench-startup-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path script = dir / "script.txt";
    std::ofstream(script) << "await login 20000\nquit\n";
    std::string sheet = (buildDir() / "package" / "assets" / "assetsHD.png").string();
    Seconds startTime{}, decodeTime{};
    long peak = 0;
    for (auto _ : state) {
        decodeTime += timed([&] { benchmark::DoNotOptimize(rt::Picture::load(sheet)); });
        long kib = 0;
        Seconds run = timed([&] { kib = startUp(script, dir / "store"); });
        if (kib < 0) {
            state.SkipWithError("the game did not reach the sign-in screen");
            break;
        }
        peak = std::max(peak, kib);
        startTime += run;
        state.SetIterationTime(run.count());
    }
    fs::remove_all(dir);
    state.counters["x_decode"] = startTime / decodeTime;
    state.counters["decode_ms"] = decodeTime.count() * 1000 / double(state.iterations());
    state.counters["peak_mb"] = double(peak) / 1024;
}
BENCHMARK(BM_StartUpToSignIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
