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

#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Compositor.h"
#include "runtime/render/Fonts.h"

namespace {

constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;
constexpr double STEP = 4;  // pixels per frame
constexpr std::size_t FRAME_BYTES = std::size_t(WIDTH) * HEIGHT * 4;

std::filesystem::path packageDir() {
    if (const char* dir = std::getenv("ZQ_PACKAGE_DIR")) {
        return dir;
    }
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "package";
}

/// A full-screen layer: an opaque background, or transparent art in bands.
rt::Ref<rt::BitmapData> layer(int index) {
    auto image = rt::make<rt::BitmapData>(WIDTH, HEIGHT, true, index == 0 ? 0xFF323A45 : 0);
    for (int band = 0; band < 16; ++band) {
        std::uint32_t color = 0xC0000000u | std::uint32_t(0x14B9D6 + band * 0x050A0F * index);
        image->fillRect({40.0 * index, 80.0 * band + 10 * index, WIDTH - 80.0 * index, 50},
                        index == 0 ? 0xFF556375 : color);
    }
    return image;
}

rt::Ref<rt::Sprite> textLayer() {
    auto texts = rt::make<rt::Sprite>();
    rt::TextFormat format;
    format.size = 28;
    format.color = 0xFFFFFF;
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 2; ++column) {
            auto field = rt::make<rt::TextField>();
            rt::TextFormat f = format;
            f.bold = column == 1;
            field->setDefaultTextFormat(f);
            field->setAutoSize(rt::TextFieldAutoSize::LEFT);
            field->setText(column == 0 ? "Player " + std::to_string(row + 1) : "12,345 pts");
            field->setPosition(40 + column * 440, 20 + row * 52);
            texts->addChild(field);
        }
    }
    return texts;
}

struct Slide {
    rt::Ref<rt::Stage> stage = rt::make<rt::Stage>(WIDTH, HEIGHT);
    rt::Ref<rt::Sprite> screen = rt::make<rt::Sprite>();
    rt::Compositor compositor;

    Slide() {
        static bool fonts = rt::Fonts::load((packageDir() / "fonts").string()) > 0;
        (void)fonts;
        for (int i = 0; i < 3; ++i) {
            screen->addChild(rt::make<rt::Bitmap>(layer(i)));
        }
        screen->addChild(textLayer());
        stage->addChild(screen);
        compositor.render(*stage);
    }
};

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
