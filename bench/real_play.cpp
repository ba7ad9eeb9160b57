// Frames of real play: the headless game (a child process per iteration, on the fast clock,
// which still runs 60 frames a second of game time) against a development server of its own,
// every frame composited as the window does and logged (--frame-log). The script reaches the
// case's starting screen, marks the frames of one action until it settles, and quits.
//
// Per case, over the marked frames that drew: `x_memcpy` is the median of the compositor's
// time over the time of a copy of the whole frame timed right after it in the same frame;
// `render_us` and `damage_px` are medians, `frames` the marked frames a run.
//
// Cases: `slide` (home to the top players; also sign-in to home), `carousel` (two swipes
// across the home carousel), `ranking_scroll` (the top players table dragged up twice and
// let fling; 300 players are seeded, of which the table shows the first 50 it asks for),
// `profile_entrance` (the profile's frames after its slide has settled, while its graph is
// revealed).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Database.h"
#include "RealGame.h"
#include "Schema.h"

namespace {

using namespace realgame;

struct Size {
    int width;
    int height;
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
    /// A stage point at these shares of the width and the height.
    std::string at(double x, double y) const {
        return std::to_string(int(x * width)) + " " + std::to_string(int(y * height));
    }
};

/// Signed in as a guest, on the settled home screen, its one-time hint gone.
std::string toHome() {
    return "await login 20000\n"
           "tap @LoginPlayGuest\n"
           "await home 20000\n"
           "wait 6000\n";
}

std::string slideToTopPlayers(const Size&) {
    return toHome() +
           "mark slide\n"
           "tap @HomeBtn04Up\n"
           "await topplayers 5000\n"
           "mark -\n";
}

std::string slideToHome(const Size&) {
    return "await login 20000\n"
           "wait 1000\n"
           "mark slide\n"
           "tap @LoginPlayGuest\n"
           "await home 20000\n"
           "mark -\n";
}

/// A drag from `from` to `to` (shares of the stage), a move a frame.
std::string drag(const Size& size, double fromX, double fromY, double toX, double toY, int steps) {
    std::string script = "press " + size.at(fromX, fromY) + "\n";
    for (int i = 1; i <= steps; ++i) {
        double share = double(i) / steps;
        script += "wait 16\nmove " +
                  size.at(fromX + (toX - fromX) * share, fromY + (toY - fromY) * share) + "\n";
    }
    return script + "release " + size.at(toX, toY) + "\n";
}

std::string carouselSwipes(const Size& size) {
    // The carousel's band centre lies at 0.29 of the stage's height.
    return toHome() + "mark carousel\n" + drag(size, 0.8, 0.29, 0.25, 0.29, 6) + "wait 1200\n" +
           drag(size, 0.25, 0.29, 0.8, 0.29, 6) + "wait 1200\nmark -\n";
}

std::string rankingScroll(const Size& size) {
    // The hint bar and the rows settle before the drags.
    return toHome() + "tap @HomeBtn04Up\nawait topplayers 5000\nwait 6000\nmark ranking_scroll\n" +
           drag(size, 0.5, 0.8, 0.5, 0.3, 10) + "wait 2500\n" + drag(size, 0.5, 0.8, 0.5, 0.3, 10) +
           "wait 2500\nmark -\n";
}

std::string profileEntrance(const Size&) {
    return toHome() +
           "tap @HomeBtn02Up\n"
           "await profile 5000\n"
           "mark profile_entrance\n"
           "wait 2500\n"
           "mark -\n";
}

/// Players with distinct scores, so that the ranking tables are full.
void seedPlayers(const fs::path& database, int count) {
    devserver::Database db(database.string());
    devserver::prepareSchema(db);
    db.transaction([&](devserver::Database::Transaction& tx) {
        for (int i = 1; i <= count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Player %03d", i);
            tx.query(
                  "INSERT INTO users (username, name, password_hash, score, games_played, "
                  "games_won, best_round_score, created_ms) VALUES (?, ?, 'seeded', ?, ?, ?, "
                  "?, 0)")
                .bind(std::string_view("seeded" + std::to_string(i)))
                .bind(std::string_view(name))
                .bind(100000 - i * 37)
                .bind(20 + i % 13)
                .bind(i % 7)
                .bind(900 - i)
                .run();
        }
    });
}

struct FrameCost {
    double ratio;
    double renderUs;
    double damagePx;
};

std::vector<FrameCost> markedFrames(const fs::path& log, const std::string& mark) {
    std::vector<FrameCost> frames;
    std::FILE* in = std::fopen(log.c_str(), "r");
    if (!in) {
        return frames;
    }
    char name[128];
    double render = 0, copy = 0, damage = 0;
    while (std::fscanf(in, "%127s %lf %lf %lf", name, &render, &copy, &damage) == 4) {
        if (name == mark && copy > 0) {
            frames.push_back({render / copy, render, damage});
        }
    }
    std::fclose(in);
    return frames;
}

template <class Field>
double median(std::vector<FrameCost> frames, Field field) {
    if (frames.empty()) {
        return 0;
    }
    auto middle = frames.begin() + frames.size() / 2;
    std::nth_element(frames.begin(), middle, frames.end(),
                     [&](const FrameCost& a, const FrameCost& b) { return a.*field < b.*field; });
    return (*middle).*field;
}

using ScriptOf = std::string (*)(const Size&);

void realPlay(benchmark::State& state, ScriptOf scriptOf, std::string mark, Size size, int seeded) {
    std::vector<FrameCost> all;
    for (auto _ : state) {
        TempFolder folder("real-play");
        if (seeded > 0) {
            seedPlayers(folder / "server.db", seeded);
        }
        DevServer server(folder.path());
        const fs::path package = server.copyPackage(folder.path());
        const fs::path script = folder / "script.txt";
        std::ofstream(script) << scriptOf(size) << "quit\n";
        const fs::path log = folder / "frames.txt";
        std::vector<std::string> arguments = gameArguments(package, script, size.text());
        arguments.insert(arguments.end(),
                         {"--headless", "--fast-clock", "--frame-log", log.string()});
        Child game(arguments, {"ZQ_STORE_DIR=" + (folder / "store").string()}, folder / "game.log");
        auto end = game.wait(120s);
        std::vector<FrameCost> frames = markedFrames(log, mark);
        if (!end || !end->succeeded() || frames.empty()) {
            state.SkipWithError(
                ("the run did not end well:\n" + readFile(folder / "game.log")).c_str());
            break;
        }
        double renderSeconds = 0;
        for (const FrameCost& frame : frames) {
            renderSeconds += frame.renderUs / 1e6;
        }
        state.SetIterationTime(renderSeconds);
        all.insert(all.end(), frames.begin(), frames.end());
    }
    state.counters["x_memcpy"] = median(all, &FrameCost::ratio);
    state.counters["render_us"] = median(all, &FrameCost::renderUs);
    state.counters["damage_px"] = median(all, &FrameCost::damagePx);
    state.counters["frames"] = double(all.size()) / double(std::max<long>(state.iterations(), 1));
}

constexpr Size kLarge{720, 1280};
constexpr Size kLarger{1080, 1920};

void BM_Slide_HomeToTopPlayers(benchmark::State& state) {
    realPlay(state, slideToTopPlayers, "slide", kLarge, 0);
}
void BM_Slide_HomeToTopPlayers_1080(benchmark::State& state) {
    realPlay(state, slideToTopPlayers, "slide", kLarger, 0);
}
void BM_Slide_SignInToHome(benchmark::State& state) {
    realPlay(state, slideToHome, "slide", kLarge, 0);
}
void BM_Carousel(benchmark::State& state) {
    realPlay(state, carouselSwipes, "carousel", kLarge, 0);
}
void BM_RankingScroll(benchmark::State& state) {
    realPlay(state, rankingScroll, "ranking_scroll", kLarge, 300);
}
void BM_ProfileEntrance(benchmark::State& state) {
    realPlay(state, profileEntrance, "profile_entrance", kLarge, 0);
}

#define REAL_PLAY(name) \
    BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)
REAL_PLAY(BM_Slide_HomeToTopPlayers);
REAL_PLAY(BM_Slide_HomeToTopPlayers_1080);
REAL_PLAY(BM_Slide_SignInToHome);
REAL_PLAY(BM_Carousel);
REAL_PLAY(BM_RankingScroll);
REAL_PLAY(BM_ProfileEntrance);

}  // namespace

BENCHMARK_MAIN();
