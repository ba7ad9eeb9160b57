// A ranking list of 10,000 rows: a pass from the top to the bottom and back, counting the
// renderers in use (they must stay at the view's rows plus 2), and the cost of one frame
// (clock tick, frame events, compositing) while the list scrolls beside one while it rests. The
// scrolling frame is timed beside a frame of the full-stage slide in the same loop (`x_slide`),
// with the area it drew (`damage_px`, against the viewport's 300 by 440).

#include <benchmark/benchmark.h>

#include <chrono>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/Device.h"
#include "framework/StyleManager.h"
#include "model/vo/RankedUserModel.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Package.h"
#include "runtime/display/Stage.h"
#include "runtime/raster/Fonts.h"
#include "runtime/render/Compositor.h"
#include "touchlist/RankListItemRender.h"
#include "touchlist/ZulmoList.h"

#include "SlideScene.h"

namespace {

constexpr int RECORDS = 10000;
constexpr double STEP = 18;  // units per frame: a row every second frame

std::filesystem::path packageDir() {
    if (const char* dir = std::getenv("ZQ_PACKAGE_DIR")) {
        return dir;
    }
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "package";
}

void loadAssets() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
    loaded = true;
    rt::Package::setRoot(packageDir());
    rt::Fonts::load(rt::Package::path("fonts"));
    rt::Fonts::addAlias("Robot_Condensed", rt::Fonts::FAMILY, false, false);
    rt::Fonts::addAlias("Robot_Bold_Condensed", rt::Fonts::FAMILY, true, false);
    StyleManager::init(rt::Package::readText("assets/StyleSheet.css").value_or(""));
}

/// A stage of the design's size with the list on it, driven one 20 ms tick per frame.
class Scene {
  public:
    Scene() {
        loadAssets();
        Device::f = 1;
        rt::Clock::main().reset();
        std::vector<EventData> data;
        data.reserve(RECORDS);
        for (int i = 0; i < RECORDS; ++i) {
            data.emplace_back(std::make_shared<RankedUserModel>(
                i + 1, i + 1, 1 + i % 60, 0, "Player " + std::to_string(i), 1e6 - i * 97));
        }
        stage = rt::make<rt::Stage>(320, 480);
        list = rt::make<ZulmoList>(std::move(data), ItemRendererClass::of<RankListItemRender>(),
                                   rt::Rect{10, 20, 300, 440});
        stage->addChild(list);
        bottom = list->viewHeight() - list->contentHeight();
    }
    ~Scene() { stage->removeChildren(); }

    /// Moves the content by one step, turning at either end.
    void scroll() {
        double next = list->list()->y() - direction * STEP;
        if (next < bottom || next > 0) {
            direction = -direction;
            next = std::clamp(next, bottom, 0.0);
        }
        list->list()->setY(next);
    }
    void frame(bool draw) {
        rt::Clock::main().advanceBy(TouchList::TICK_MS);
        stage->runFrameEvents();
        if (draw) {
            compositor.render(*stage);
        }
    }
    int inUse() const { return static_cast<int>(list->visualListItems().size()); }

    rt::Ref<rt::Stage> stage;
    rt::Ref<ZulmoList> list;
    rt::Compositor compositor;
    double bottom = 0;
    double direction = 1;
};

void BM_PassTopToBottomAndBack(benchmark::State& state) {
    Scene scene;
    int most = 0;
    int poolMost = 0;
    for (auto _ : state) {
        int frames = static_cast<int>(2 * -scene.bottom / STEP) + 2;
        for (int i = 0; i < frames; ++i) {
            scene.scroll();
            scene.frame(false);
            most = std::max(most, scene.inUse());
            poolMost = std::max(poolMost, scene.list->listPool().size());
        }
    }
    state.counters["renderers_in_use_max"] = most;
    state.counters["view_rows_plus_2"] = scene.list->numViewableItems();
    state.counters["pool_size_max"] = poolMost;
    state.counters["rows_at_top_again"] = scene.list->visualListItems().front()->index() == 0;
}
BENCHMARK(BM_PassTopToBottomAndBack)->Unit(benchmark::kMillisecond)->Iterations(1);

using Seconds = std::chrono::duration<double>;

Seconds timed(auto&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

void BM_ScrollingFrame(benchmark::State& state) {
    slide::Slide slide;
    Scene scene;
    scene.frame(true);
    Seconds scrollTime{}, slideTime{};
    double x = 0, damage = 0;
    for (auto _ : state) {
        slideTime += timed([&] {
            x = x >= slide::WIDTH ? 0 : x + slide::STEP;
            slide.screen->setX(x);
            slide.compositor.render(*slide.stage);
        });
        Seconds frame = timed([&] {
            scene.scroll();
            scene.frame(true);
        });
        rt::Rect drawn = scene.compositor.lastDamage();
        damage += drawn.width * drawn.height;
        scrollTime += frame;
        state.SetIterationTime(frame.count());
    }
    state.counters["renderers_in_use"] = scene.inUse();
    state.counters["x_slide"] = scrollTime / slideTime;
    state.counters["damage_px"] = damage / double(state.iterations());
}
BENCHMARK(BM_ScrollingFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StillFrame(benchmark::State& state) {
    Scene scene;
    scene.frame(true);
    for (auto _ : state) {
        scene.frame(true);
    }
    state.counters["renderers_in_use"] = scene.inUse();
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
