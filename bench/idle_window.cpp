// The real window idle: a still screen in an SDL window (run under xvfb-run where there is no
// display), measured for a few seconds after it settles: frames run, wake-ups of the main
// thread and the share of a core it used.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/core/Clock.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/TextField.h"
#include "runtime/sdl/SdlHost.h"

namespace {

constexpr rt::Millis SETTLE_MS = 1000;
constexpr rt::Millis MEASURE_MS = 5000;

struct Usage {
    double cpuSeconds = 0;
    long wakeUps = 0;
};

Usage threadUsage() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {seconds(u.ru_utime) + seconds(u.ru_stime), u.ru_nvcsw + u.ru_nivcsw};
}

}  // namespace

int main() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::puts("idle_window: no display; run under xvfb-run");
        return 0;
    }
    rt::SdlHost host;
    rt::Stage& stage = host.stage();
    stage.addChild(rt::make<rt::Bitmap>(
        rt::make<rt::BitmapData>(stage.stageWidth(), stage.stageHeight(), false, 0xFF203040)));
    auto label = rt::make<rt::TextField>();
    label->setText("Idle");
    stage.addChild(label);

    long frames = 0;
    host.loop().addPoller([&] { ++frames; });
    rt::Clock& clock = rt::Clock::main();
    long framesAtStart = 0;
    Usage atStart;
    clock.callLater(SETTLE_MS, [&] {
        framesAtStart = frames;
        atStart = threadUsage();
    });
    clock.callLater(SETTLE_MS + MEASURE_MS, [&] { host.quit(); });
    host.run();
    Usage atEnd = threadUsage();
    double seconds = MEASURE_MS / 1000.0;
    std::printf("idle window over %.0f s: %.1f frames/s, %.1f wake-ups/s, %.3f %% of a core\n",
                seconds, double(frames - framesAtStart) / seconds,
                double(atEnd.wakeUps - atStart.wakeUps) / seconds,
                100 * (atEnd.cpuSeconds - atStart.cpuSeconds) / seconds);
    return 0;
}
