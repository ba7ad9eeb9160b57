// A whole round of the development server under load: 500 RTMP clients over loopback sit in
// the round room while a round runs on a clock ten times faster than real time, and every one
// of them answers each question when its push comes (saved through the server's own rounds
// store, as the HTTP API would). Printed: for each push, the time between the first and the
// last client receiving it; the time of each saved question's 500 answers; and the time of
// the final ranking request (limit 20) and of the ranking after a question (limit 10) on the
// round's 500 players. The server runs its loop on a thread of its own, the clients on the
// benchmark's thread.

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
#include "Rounds.h"
#include "Schema.h"
#include "runtime/core/Clock.h"
#include "runtime/net/NetLoop.h"
#include "runtime/net/RtmpConnection.h"

namespace {

constexpr int kClients = 500;
constexpr std::int64_t kSpeed = 10;
using namespace gameserver_bench;

/// Runs at real speed until started (the game server's count pushes need time to pass while
/// the clients join), then kSpeed times faster from where it stands.
class FastClock : public devserver::Clock {
  public:
    explicit FastClock(std::int64_t startMs)
        : startMs_(startMs), createdNs_(Steady::now().time_since_epoch().count()) {}
    void start() {
        startedAtMs_ = nowMs();
        startedNs_ = Steady::now().time_since_epoch().count();
    }
    std::int64_t nowMs() const override {
        const std::int64_t now = Steady::now().time_since_epoch().count();
        const std::int64_t started = startedNs_.load();
        if (started == 0) {
            return startMs_ + (now - createdNs_) / 1'000'000;
        }
        return startedAtMs_.load() + (now - started) * kSpeed / 1'000'000;
    }

  private:
    std::int64_t startMs_;
    std::int64_t createdNs_;
    std::atomic<std::int64_t> startedAtMs_ = 0;
    std::atomic<std::int64_t> startedNs_ = 0;
};

struct Figures {
    std::vector<std::pair<std::string, double>> spreads;
    std::vector<double> answerMs;  // saving one question's answers of every player
    double liveRankingMs = 0;
    double finalRankingMs = 0;
    std::size_t finalRows = 0;
};

double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

/// Every player answers question `number` at a level of their own, right or wrong by turns.
double answerAll(devserver::Rounds& rounds, const std::vector<std::int64_t>& users,
                 const std::vector<devserver::RoundQuestion>& set, int number) {
    const auto start = Steady::now();
    for (std::size_t i = 0; i < users.size(); ++i) {
        const int level = static_cast<int>(i % devserver::rules::kLevels) + 1;
        for (const auto& q : set) {
            if (q.level == level && q.number == number) {
                rounds.saveAnswer(
                    users[i], {q.questionId, level, 0.4 + (i % 50) * 0.1, (i + number) % 3 != 0});
            }
        }
    }
    return msSince(start);
}

Figures runRound() {
    const std::filesystem::path dir = makeTempDir();
    const auto bank = devserver::QuestionBank::fromFile(devserver::QuestionBank::defaultPath());
    devserver::Database db((dir / "bench.db").string());
    devserver::prepareSchema(db);
    // Joining takes a few real seconds before the round starts.
    FastClock clock(devserver::rules::roundStartMs(kFirstRound) - 15'000);
    devserver::Api api(db, bank, clock, devserver::PasswordCost::minimal());
    asio::io_context serverContext;
    devserver::GameServer server(serverContext, clock, db, api, {.timeScale = kSpeed},
                                 [](const std::string&) {});
    const std::uint16_t port = server.listen("127.0.0.1", 0);
    std::thread serving([&] { server.run(); });

    asio::io_context context;
    rt::Clock clientClock;
    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<rt::Ref<rt::RtmpConnection>> connections;
    std::vector<std::int64_t> users;
    int connected = 0;
    const std::string url = "rtmp://127.0.0.1:" + std::to_string(port) + "/zulmo";
    for (int i = 0; i < kClients; ++i) {
        const std::int64_t userId = api.accounts().createGuest("bench").id;
        api.accounts().startSession(userId);
        users.push_back(userId);
        listeners.push_back(std::make_unique<Listener>());
        connections.push_back(rt::make<rt::RtmpConnection>(context, clientClock));
        connections.back()->setClient(listeners.back().get());
        connections.back()->setStatusHandler([&connected](const rt::RtmpStatus& status) {
            connected += status.code == rt::RtmpStatus::kConnectSuccess ? 1 : 0;
        });
        connections.back()->connect(url, {static_cast<double>(userId)});
    }
    pollUntil(
        context, [&] { return connected == kClients; }, 60, "connecting");
    for (auto& connection : connections) {
        connection->call("updateStatus", {1});
    }
    pollUntil(
        context,
        [&] {
            return std::all_of(listeners.begin(), listeners.end(),
                               [](const auto& l) { return l->inRoom == kClients; });
        },
        60, "joining the room");

    Figures figures;
    const std::int64_t roundId = kFirstRound;
    std::vector<devserver::RoundQuestion> set;
    clock.start();
    // The last round's end, its start, five questions, the results, its end, the next start.
    constexpr std::size_t kPushes = 10;
    std::size_t handled = 0;
    pollUntil(
        context,
        [&] {
            // Each push once every client heard it (so that the work does not hold up its
            // spread): the questions are answered at their push, the live ranking read after
            // the fifth answer, the final one after the results.
            const auto& heard = listeners.front()->heard;
            const auto allHeard = [&](std::size_t i) {
                return std::all_of(listeners.begin(), listeners.end(),
                                   [i](const auto& l) { return l->heard.size() > i; });
            };
            for (; handled < heard.size() && allHeard(handled); ++handled) {
                const std::string& key = heard[handled].first;
                if (key == "roundStart 0") {
                    set = api.rounds().questions(roundId);
                } else if (key.rfind("roundQuestion 0.", 0) == 0) {
                    const int number = std::stoi(key.substr(16));
                    figures.answerMs.push_back(answerAll(api.rounds(), users, set, number));
                    if (number == 5) {
                        const auto start = Steady::now();
                        api.rounds().ranking(roundId, 10);
                        figures.liveRankingMs = msSince(start);
                    }
                } else if (key == "roundResults 0") {
                    const auto start = Steady::now();
                    figures.finalRows = api.rounds().ranking(roundId, 20).size();
                    figures.finalRankingMs = msSince(start);
                }
            }
            return std::all_of(listeners.begin(), listeners.end(),
                               [&](const auto& l) { return l->heard.size() == kPushes; });
        },
        60, "the round");
    server.stop();
    serving.join();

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
        figures.spreads.emplace_back(
            key, std::chrono::duration<double, std::milli>(latest - earliest).count());
    }
    connections.clear();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return figures;
}

void BM_GameServerRoundLoad(benchmark::State& state) {
    raiseDescriptorLimit();
    std::vector<double> spreads;
    Figures figures;
    for (auto _ : state) {
        figures = runRound();
        for (const auto& [push, ms] : figures.spreads) {
            std::printf("  %-18s spread %7.2f ms over %d clients\n", push.c_str(), ms, kClients);
            spreads.push_back(ms);
        }
        for (std::size_t i = 0; i < figures.answerMs.size(); ++i) {
            std::printf("  question %zu: %d answers saved in %.1f ms\n", i + 1, kClients,
                        figures.answerMs[i]);
        }
        std::printf("  getRoundRanking limit 10 after question 5: %.2f ms\n",
                    figures.liveRankingMs);
        std::printf("  getRoundRanking limit 20 after the results: %.2f ms (%zu rows)\n",
                    figures.finalRankingMs, figures.finalRows);
    }
    std::sort(spreads.begin(), spreads.end());
    state.counters["spread_max_ms"] = spreads.back();
    state.counters["spread_median_ms"] = spreads[spreads.size() / 2];
    state.counters["ranking_live_ms"] = figures.liveRankingMs;
    state.counters["ranking_final_ms"] = figures.finalRankingMs;
    state.counters["clients"] = kClients;
}

}  // namespace

BENCHMARK(BM_GameServerRoundLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
