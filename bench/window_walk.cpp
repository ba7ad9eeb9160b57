// A fixed walk through the menus on the real clock (sign in as a guest, two carousel swipes,
// the top players with a drag of the list and two other tables, the profile, the leagues, each
// and back home, some 40 s of game time, awaiting each screen so that it does not depend on
// speed), run by the same script at 720 by 1280 against a development server of its own:
// once in the real window under an Xvfb of its own, once headless compositing every frame as
// the window does (--composite).
//
// Per run: the child's processor time (user and system) and peak resident memory;
// `x_headless` is the window's processor time over the headless run's, `mb_more` the window's
// peak memory less the headless run's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>

#include "RealGame.h"

namespace {

using namespace realgame;

const char* const kWalk =
    "await login 20000\n"
    "wait 1000\n"
    "tap @LoginPlayGuest\n"
    "await home 20000\n"
    "# the one-time hint goes\n"
    "wait 6000\n"
    "press 576 371\nwait 16\nmove 480 371\nwait 16\nmove 384 371\nwait 16\nmove 288 371\n"
    "wait 16\nmove 180 371\nrelease 180 371\n"
    "wait 1500\n"
    "press 180 371\nwait 16\nmove 288 371\nwait 16\nmove 384 371\nwait 16\nmove 480 371\n"
    "wait 16\nmove 576 371\nrelease 576 371\n"
    "wait 1500\n"
    "tap @HomeBtn04Up\n"
    "await topplayers 5000\n"
    "wait 2000\n"
    "press 360 1024\nwait 16\nmove 360 900\nwait 16\nmove 360 800\nwait 16\nmove 360 700\n"
    "wait 16\nmove 360 500\nwait 16\nmove 360 384\nrelease 360 384\n"
    "wait 2500\n"
    "tap @rank02out\n"
    "wait 2000\n"
    "tap @rank03out\n"
    "wait 2000\n"
    "# the share hint's bar covers the back control for a while\n"
    "await @btBack 10000\n"
    "tap @btBack\n"
    "await home 5000\n"
    "wait 1500\n"
    "tap @HomeBtn02Up\n"
    "await profile 5000\n"
    "wait 3000\n"
    "await @btBack 10000\n"
    "tap @btBack\n"
    "await home 5000\n"
    "wait 1500\n"
    "tap @HomeBtn03Up\n"
    "await leagues 5000\n"
    "wait 3000\n"
    "await @btBack 10000\n"
    "tap @btBack\n"
    "await home 5000\n"
    "wait 2000\n"
    "section\n"
    "quit\n";

/// An Xvfb of its own on a display number it picks itself, ended with the object.
class Xvfb {
  public:
    explicit Xvfb(const fs::path& folder) {
        int ready[2];
        if (pipe(ready) != 0) {
            throw std::runtime_error("no pipe for Xvfb");
        }
        // The write end is inherited: Xvfb writes its display number there once it serves.
        server_ = std::make_unique<Child>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(ready[1]),
                                     "-screen", "0", "720x1280x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, folder / "xvfb.log");
        close(ready[1]);
        char number[16] = {};
        pollfd fd{ready[0], POLLIN, 0};
        ssize_t got = poll(&fd, 1, 15000) == 1 ? read(ready[0], number, sizeof number - 1) : 0;
        close(ready[0]);
        if (got <= 0) {
            throw std::runtime_error("Xvfb did not start:\n" + readFile(folder / "xvfb.log"));
        }
        display_ = ":" + std::to_string(std::stoi(number));
    }
    ~Xvfb() {
        server_->terminate();
        server_->wait(5s);
    }

    const std::string& display() const { return display_; }

  private:
    std::unique_ptr<Child> server_;
    std::string display_;
};

/// One walk: in the window when `display` is given, else headless and compositing.
std::optional<Child::End> walk(const fs::path& folder, const std::string& display,
                               std::string& output) {
    DevServer server(folder);
    const fs::path package = server.copyPackage(folder);
    const fs::path script = folder / "walk.txt";
    std::ofstream(script) << kWalk;
    std::vector<std::string> arguments = gameArguments(package, script, "720x1280");
    std::vector<std::string> environment = {"ZQ_STORE_DIR=" + (folder / "store").string()};
    if (display.empty()) {
        arguments.insert(arguments.end(), {"--headless", "--composite"});
    } else {
        environment.push_back("DISPLAY=" + display);
    }
    Child game(arguments, environment, folder / "game.log");
    auto end = game.wait(180s);
    output = readFile(folder / "game.log");
    // The walk's last screen is printed before it quits: a walk cut short does not count.
    if (!end || !end->succeeded() || output.find("section: home") == std::string::npos) {
        return std::nullopt;
    }
    return end;
}

void BM_WindowWalk(benchmark::State& state) {
    double windowSeconds = 0, headlessSeconds = 0, windowMb = 0, headlessMb = 0;
    for (auto _ : state) {
        std::string output;
        TempFolder windowFolder("walk-window");
        Xvfb xvfb(windowFolder.path());
        auto window = walk(windowFolder.path(), xvfb.display(), output);
        if (!window) {
            state.SkipWithError(("the window's walk did not end well:\n" + output).c_str());
            break;
        }
        TempFolder headlessFolder("walk-headless");
        auto headless = walk(headlessFolder.path(), "", output);
        if (!headless) {
            state.SkipWithError(("the headless walk did not end well:\n" + output).c_str());
            break;
        }
        windowSeconds += window->processorSeconds();
        headlessSeconds += headless->processorSeconds();
        windowMb = std::max(windowMb, window->peakMb());
        headlessMb = std::max(headlessMb, headless->peakMb());
        state.SetIterationTime(window->processorSeconds());
    }
    const double runs = double(std::max<long>(state.iterations(), 1));
    state.counters["window_cpu_s"] = windowSeconds / runs;
    state.counters["headless_cpu_s"] = headlessSeconds / runs;
    state.counters["x_headless"] = headlessSeconds > 0 ? windowSeconds / headlessSeconds : 0;
    state.counters["window_mb"] = windowMb;
    state.counters["headless_mb"] = headlessMb;
    state.counters["mb_more"] = windowMb - headlessMb;
}
BENCHMARK(BM_WindowWalk)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
