// The spread of the game server's round pushes: 500, 1,000 and 2,000 RTMP clients over
// loopback sit in the round room while a whole round runs on a clock twenty times faster than
// real time. For each push, the time between the first and the last client receiving it is
// printed; the counters give the largest and the median spread. The server runs its loop on a
// thread of its own, the clients on the benchmark's thread.

#include <benchmark/benchmark.h>
#include <asio/io_context.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Api.h"
#include "Clock.h"
#include "Database.h"
#include "GameRules.h"
#include "GameServer.h"
#include "GameServerBench.h"
#include "QuestionBank.h"
#include "Schema.h"
#include "runtime/core/Clock.h"
#include "runtime/net/NetLoop.h"
#include "runtime/net/RtmpConnection.h"

namespace {

constexpr std::int64_t kSpeed = 20;
using namespace gameserver_bench;

/// Stands still until started, then runs kSpeed times faster than real time.
class FastClock : public devserver::Clock {
  public:
    explicit FastClock(std::int64_t startMs) : startMs_(startMs) {}
    void start() { startedNs_ = Steady::now().time_since_epoch().count(); }
    std::int64_t nowMs() const override {
        const std::int64_t started = startedNs_.load();
        if (started == 0) {
            return startMs_;
        }
        const std::int64_t elapsedNs = Steady::now().time_since_epoch().count() - started;
        return startMs_ + elapsedNs * kSpeed / 1'000'000;
    }

  private:
    std::int64_t startMs_;
    std::atomic<std::int64_t> startedNs_ = 0;
};

/// Each push in order, with the milliseconds between the first and the last client hearing it.
std::vector<std::pair<std::string, double>> runRound(int clients) {
    const std::filesystem::path dir = makeTempDir();
    const auto bank = devserver::QuestionBank::fromFile(devserver::QuestionBank::defaultPath());
    devserver::Database db((dir / "bench.db").string());
    devserver::prepareSchema(db);
    FastClock clock(devserver::rules::roundStartMs(kFirstRound) - 4'000);
    devserver::Api api(db, bank, clock, devserver::PasswordCost::minimal());
    asio::io_context serverContext;
    // Every client shares 127.0.0.1, so the per-address and waiting limits make room for all.
    const devserver::GameServerOptions options{
        .maxConnections = 4096, .maxPerAddress = 4096, .maxUnconnected = 4096};
    devserver::GameServer server(serverContext, clock, db, api, options, [](const std::string&) {});
    const std::uint16_t port = server.listen("127.0.0.1", 0);
    std::thread serving([&] { server.run(); });

    asio::io_context context;
    rt::Clock clientClock;
    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<rt::Ref<rt::RtmpConnection>> connections;
    int connected = 0;
    const std::string url = "rtmp://127.0.0.1:" + std::to_string(port) + "/zulmo";
    for (int i = 0; i < clients; ++i) {
        const std::int64_t userId = api.accounts().createGuest("bench").id;
        api.accounts().startSession(userId);
        listeners.push_back(std::make_unique<Listener>());
        connections.push_back(rt::make<rt::RtmpConnection>(context, clientClock));
        connections.back()->setClient(listeners.back().get());
        connections.back()->setStatusHandler([&connected](const rt::RtmpStatus& status) {
            connected += status.code == rt::RtmpStatus::kConnectSuccess ? 1 : 0;
        });
        connections.back()->connect(url, {static_cast<double>(userId)});
    }
    pollUntil(
        context, [&] { return connected == clients; }, 60, "connecting");
    for (auto& connection : connections) {
        connection->call("updateStatus", {1});
    }
    // The room count goes out at the end of the count push interval, on the server's clock.
    clock.start();
    pollUntil(
        context,
        [&] {
            return std::all_of(listeners.begin(), listeners.end(),
                               [clients](const auto& l) { return l->inRoom == clients; });
        },
        60, "joining the room");

    // The last round's end, its start, five questions, the results, its end, the next start.
    constexpr std::size_t kPushes = 10;
    pollUntil(
        context,
        [&] {
            return std::all_of(listeners.begin(), listeners.end(),
                               [&](const auto& l) { return l->heard.size() == kPushes; });
        },
        60, "the round");
    server.stop();
    serving.join();

    std::vector<std::pair<std::string, double>> spreads;
    for (std::size_t i = 0; i < kPushes; ++i) {
        const auto& [key, first] = listeners.front()->heard[i];
        Steady::time_point earliest = first;
        Steady::time_point latest = first;
        for (const auto& l : listeners) {
            if (l->heard[i].first != key) {
                throw std::runtime_error("the clients heard the pushes in different orders");
            }
            earliest = std::min(earliest, l->heard[i].second);
            latest = std::max(latest, l->heard[i].second);
        }
        spreads.emplace_back(key,
                             std::chrono::duration<double, std::milli>(latest - earliest).count());
    }
    connections.clear();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return spreads;
}

void BM_GameServerPushSpread(benchmark::State& state) {
    raiseDescriptorLimit();
    const int clients = static_cast<int>(state.range(0));
    std::vector<double> all;
    for (auto _ : state) {
        for (const auto& [push, ms] : runRound(clients)) {
            std::printf("  %-18s spread %7.2f ms over %d clients\n", push.c_str(), ms, clients);
            all.push_back(ms);
        }
    }
    std::sort(all.begin(), all.end());
    state.counters["spread_max_ms"] = all.back();
    state.counters["spread_median_ms"] = all[all.size() / 2];
    state.counters["clients"] = clients;
}

}  // namespace

BENCHMARK(BM_GameServerPushSpread)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
