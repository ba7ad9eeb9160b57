// A full-stage slide at 720 by 1280: three full-screen bitmap layers and a text-heavy layer
// moving a few pixels per frame; each frame is timed beside a plain copy of the frame's bytes
// in the same loop, and `x_memcpy` is the ratio of the two. Also: a frame in which one small
// bitmap moves over the still scene, and an idle frame in which nothing changed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "SlideScene.h"

namespace {

using namespace slide;

using Seconds = std::chrono::duration<double>;

Seconds timed(auto&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

void BM_SlideFrame(benchmark::State& state) {
    Slide slide;
    std::vector<unsigned char> from(FRAME_BYTES, 1), to(FRAME_BYTES);
    double x = 0;
    Seconds slideTime{}, copyTime{};
    for (auto _ : state) {
        copyTime += timed([&] {
            std::memcpy(to.data(), from.data(), FRAME_BYTES);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        });
        x = x >= WIDTH ? 0 : x + STEP;
        Seconds frame = timed([&] {
            slide.screen->setX(x);
            slide.compositor.render(*slide.stage);
            benchmark::DoNotOptimize(slide.compositor.frame().pixels());
        });
        slideTime += frame;
        state.SetIterationTime(frame.count());
    }
    state.counters["x_memcpy"] = slideTime / copyTime;
    state.counters["memcpy_ms"] = copyTime.count() * 1000 / double(state.iterations());
}
BENCHMARK(BM_SlideFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SmallBitmapMoves(benchmark::State& state) {
    Slide slide;
    auto icon = rt::make<rt::Bitmap>(rt::make<rt::BitmapData>(32, 32, true, 0xFFE04040));
    slide.stage->addChild(icon);
    slide.compositor.render(*slide.stage);
    double x = 0;
    for (auto _ : state) {
        x = x >= WIDTH - 32 ? 0 : x + STEP;
        icon->setPosition(x, 600);
        slide.compositor.render(*slide.stage);
        benchmark::DoNotOptimize(slide.compositor.frame().pixels());
    }
}
BENCHMARK(BM_SmallBitmapMoves)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<unsigned char> from(FRAME_BYTES, 1), to(FRAME_BYTES);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), FRAME_BYTES);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * FRAME_BYTES));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

void BM_IdleFrame(benchmark::State& state) {
    Slide slide;
    for (auto _ : state) {
        benchmark::DoNotOptimize(slide.compositor.render(*slide.stage));
    }
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
