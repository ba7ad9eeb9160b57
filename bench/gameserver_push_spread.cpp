// The spread of the game server's round pushes: 500, 1,000 and 2,000 RTMP clients over
// loopback sit in the round room while a whole round runs on a clock twenty times faster than
// real time. For each push, the time between the first and the last client receiving it is
// printed; the counters give the largest and the median spread. The server runs its loop on a
// thread of its own. The clients are shared out over a few reader threads, each with its own
// io_context, so that the time one thread takes to read every client in turn does not count as
// the server's spread; each client notes its own arrival time as before.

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
constexpr int kReaders = 4;
// The last round's end, its start, five questions, the results, its end, the next start.
constexpr std::size_t kPushes = 10;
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

/// The clients one reader thread polls, with what the thread has seen of them.
struct Reader {
    asio::io_context context;
    rt::Clock clock;
    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<rt::Ref<rt::RtmpConnection>> connections;
    int connected = 0;
    std::atomic<bool> inRoom = false;
    std::atomic<bool> heardAll = false;
    std::thread thread;

    /// Polls until `stop`, noting when every client is in the room and has heard every push.
    void run(int clients, const std::atomic<bool>& stop) {
        const auto all = [&](auto&& test) {
            return std::all_of(listeners.begin(), listeners.end(),
                               [&](const auto& l) { return test(*l); });
        };
        while (!stop) {
            if (context.stopped()) {
                context.restart();
            }
            context.run_for(std::chrono::milliseconds(1));
            if (!inRoom && all([&](const Listener& l) { return l.inRoom == clients; })) {
                inRoom = true;
            }
            if (!heardAll && all([](const Listener& l) { return l.heard.size() == kPushes; })) {
                heardAll = true;
            }
        }
    }
};

/// Waits, for at most `seconds`, until every reader has `flag` set.
void awaitReaders(const std::vector<std::unique_ptr<Reader>>& readers,
                  std::atomic<bool> Reader::*flag, int seconds, const char* what) {
    const auto deadline = Steady::now() + std::chrono::seconds(seconds);
    while (!std::all_of(readers.begin(), readers.end(),
                        [&](const auto& r) { return (*r.*flag).load(); })) {
        if (Steady::now() > deadline) {
            throw std::runtime_error(std::string("timed out: ") + what);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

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

    std::vector<std::unique_ptr<Reader>> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.push_back(std::make_unique<Reader>());
    }
    const std::string url = "rtmp://127.0.0.1:" + std::to_string(port) + "/zulmo";
    for (int i = 0; i < clients; ++i) {
        Reader& reader = *readers[i % kReaders];
        const std::int64_t userId = api.accounts().createGuest("bench").id;
        api.accounts().startSession(userId);
        reader.listeners.push_back(std::make_unique<Listener>());
        reader.connections.push_back(rt::make<rt::RtmpConnection>(reader.context, reader.clock));
        reader.connections.back()->setClient(reader.listeners.back().get());
        reader.connections.back()->setStatusHandler([&reader](const rt::RtmpStatus& status) {
            reader.connected += status.code == rt::RtmpStatus::kConnectSuccess ? 1 : 0;
        });
        reader.connections.back()->connect(url, {static_cast<double>(userId)});
    }
    // Connecting runs on this thread alone, one reader's context after another.
    const auto deadline = Steady::now() + std::chrono::seconds(60);
    for (auto& reader : readers) {
        const int expected = static_cast<int>(reader->connections.size());
        while (reader->connected != expected) {
            if (Steady::now() > deadline) {
                throw std::runtime_error("timed out: connecting");
            }
            for (auto& other : readers) {
                rt::NetLoop::poll(other->context);
            }
        }
    }
    for (auto& reader : readers) {
        for (auto& connection : reader->connections) {
            connection->call("updateStatus", {1});
        }
    }
    std::atomic<bool> stop = false;
    for (auto& reader : readers) {
        reader->thread =
            std::thread([&reader = *reader, clients, &stop] { reader.run(clients, stop); });
    }
    // The room count goes out at the end of the count push interval, on the server's clock.
    clock.start();
    awaitReaders(readers, &Reader::inRoom, 60, "joining the room");
    awaitReaders(readers, &Reader::heardAll, 60, "the round");
    stop = true;
    for (auto& reader : readers) {
        reader->thread.join();
    }
    server.stop();
    serving.join();

    std::vector<const Listener*> listeners;
    for (const auto& reader : readers) {
        for (const auto& l : reader->listeners) {
            listeners.push_back(l.get());
        }
    }
    std::vector<std::pair<std::string, double>> spreads;
    for (std::size_t i = 0; i < kPushes; ++i) {
        const auto& [key, first] = listeners.front()->heard[i];
        Steady::time_point earliest = first;
        Steady::time_point latest = first;
        for (const Listener* l : listeners) {
            if (l->heard[i].first != key) {
                throw std::runtime_error("the clients heard the pushes in different orders");
            }
            earliest = std::min(earliest, l->heard[i].second);
            latest = std::max(latest, l->heard[i].second);
        }
        spreads.emplace_back(key,
                             std::chrono::duration<double, std::milli>(latest - earliest).count());
    }
    readers.clear();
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
