// The development server under the loads that once starved it, over loopback, each bounded in
// time: 40 slow clients dripping one header line a second while a player makes 10 requests;
// 1,000 keep-alive clients that each make a request, idle 3 s and make another; 600 RTMP
// players joining at once. The counters give the figures; each run stops by itself.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <asio/io_context.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Api.h"
#include "Database.h"
#include "DevServer.h"
#include "GameServer.h"
#include "QuestionBank.h"
#include "Schema.h"
#include "SystemClock.h"
#include "runtime/core/Clock.h"
#include "runtime/net/NetLoop.h"
#include "runtime/net/RtmpConnection.h"

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        // A process may raise its soft limit up to the hard one without privileges. Server and
        // clients share this process, so each loopback connection costs two descriptors: 600
        // players need at least 1,200.
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

/// A fresh database, the shipped bank and the API on the real clock, in a temporary folder.
class Backend {
  public:
    Backend() {
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a mutable
        // string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hostile-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        dir_ = pattern;
        db_ = std::make_unique<devserver::Database>((dir_ / "bench.db").string());
        // The tables are prepared before the Api is given the database. The bank and the clock are
        // members with initializers, so they already exist when this body runs.
        devserver::prepareSchema(*db_);
        api_ = std::make_unique<devserver::Api>(*db_, bank_, clock_,
                                                devserver::PasswordCost::minimal());
    }
    ~Backend() {
        // The Api was built on the database, so it goes first; the database closes next, and only
        // then is its folder deleted. The error_code overload keeps a failed removal from throwing
        // out of the destructor.
        api_.reset();
        db_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    devserver::Api& api() { return *api_; }
    devserver::Database& db() { return *db_; }
    const devserver::Clock& clock() const { return clock_; }

  private:
    std::filesystem::path dir_;
    devserver::QuestionBank bank_ =
        devserver::QuestionBank::fromFile(devserver::QuestionBank::defaultPath());
    devserver::SystemClock clock_;
    std::unique_ptr<devserver::Database> db_;
    std::unique_ptr<devserver::Api> api_;
};

/// The HTTP server with its default 32 workers, serving on a thread of its own.
class HttpServer {
  public:
    explicit HttpServer(devserver::Api& api) : server_(api, [](const std::string&) {}) {
        // Port 0 lets the system choose a free port. Binding before the thread starts means port()
        // has its value as soon as the constructor returns.
        port_ = server_.bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_.run(); });
    }
    ~HttpServer() {
        // The thread must be joined before its members go, since destroying a joinable std::thread
        // ends the program. The benchmarks declare the Backend before this server, so the Api
        // outlives the serving thread.
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }

  private:
    devserver::DevServer server_;
    int port_ = 0;
    std::thread thread_;
};

bool getTime(httplib::Client& client) {
    const auto result = client.Post("/api", httplib::Params{{"action", "getTime"}});
    // The result is empty when the exchange itself failed, so it is tested before its status is
    // read.
    return result && result->status == 200;
}

// A plain socket lets the caller send a request piece by piece, which an HTTP client would not do.
// The caller owns the descriptor and closes it.
int rawConnection(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    return fd;
}

void BM_SlowClients(benchmark::State& state) {
    // There are 8 more slow clients than the server's 32 workers, so a server that gave each
    // connection a worker until its headers ended would have none left for the player.
    constexpr int kSlow = 40;
    constexpr int kRequests = 10;
    for (auto _ : state) {
        Backend backend;
        HttpServer server(backend.api());
        std::vector<int> slow;
        for (int i = 0; i < kSlow; ++i) {
            slow.push_back(rawConnection(server.port()));
            ::send(slow.back(), "POST /api HTTP/1.1\r\n", 20, MSG_NOSIGNAL);
        }
        std::atomic<bool> done = false;
        // The drip never sends the blank line that ends the headers, so these requests stay
        // incomplete. MSG_NOSIGNAL matters once the server drops a slow client: sending would
        // otherwise raise SIGPIPE and kill the benchmark.
        std::thread dripping([&] {
            while (!done) {
                std::this_thread::sleep_for(1s);
                for (const int fd : slow) {
                    ::send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
                }
            }
        });
        // Gives the server time to take in the slow connections before the player's first request.
        std::this_thread::sleep_for(200ms);
        std::vector<double> latencies;
        int failed = 0;
        for (int i = 0; i < kRequests; ++i) {
            // A new client for each request means a new connection each time, so the latency
            // includes being accepted behind the slow ones. A failed request is timed as well and
            // can push up max_ms.
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(5, 0);
            const auto start = Steady::now();
            failed += getTime(client) ? 0 : 1;
            latencies.push_back(msSince(start));
        }
        // The thread looks at the flag once a second, so the join may take about that long. The
        // sockets are closed only after it, because the thread still sends on them until then.
        done = true;
        dripping.join();
        for (const int fd : slow) {
            ::close(fd);
        }
        state.counters["p50_ms"] = percentile(latencies, 0.5);
        state.counters["max_ms"] = percentile(latencies, 1.0);
        state.counters["failed"] = failed;
    }
}

void BM_IdleKeepAlives(benchmark::State& state) {
    constexpr int kClients = 1000;
    for (auto _ : state) {
        Backend backend;
        HttpServer server(backend.api());
        std::atomic<int> served = 0;
        std::atomic<int> failed = 0;
        const auto start = Steady::now();
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i) {
            // Each client has its own thread and connection, and the counters they share are
            // atomic. The second request shows whether a client that sat idle for 3 s is still
            // served.
            clients.emplace_back([&] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_keep_alive(true);
                client.set_connection_timeout(5, 0);
                client.set_read_timeout(5, 0);
                for (int round = 0; round < 2; ++round) {
                    (getTime(client) ? served : failed) += 1;
                    if (round == 0) {
                        std::this_thread::sleep_for(3s);
                    }
                }
            });
        }
        for (auto& client : clients) {
            client.join();
        }
        // served and failed add up to 2,000, two requests from each of 1,000 clients. wall_s
        // includes the 3 s pause, so it cannot fall below 3.
        state.counters["served"] = served.load();
        state.counters["failed"] = failed.load();
        state.counters["wall_s"] = msSince(start) / 1000;
    }
}

/// Counts the player-count pushes a client hears and the latest count.
struct CountListener : rt::IRtmpClient {
    rt::AmfValue onServerCall(const std::string& name,
                              const std::vector<rt::AmfValue>& arguments) override {
        // The values come as an array in the first argument. A call without arguments, with
        // another type or with an empty array leaves both fields as they were, and every call is
        // answered with null.
        const rt::AmfArray* values = arguments.empty() ? nullptr : arguments[0].as<rt::AmfArray>();
        if (name == "nPlayersUpdate" && values && !values->empty()) {
            ++pushes;
            online = static_cast<int>((*values)[0].numberOr(0));
        }
        return rt::AmfNull{};
    }
    int pushes = 0;
    int online = 0;
};

void BM_MassJoins(benchmark::State& state) {
    constexpr int kPlayers = 600;
    raiseDescriptorLimit();
    for (auto _ : state) {
        Backend backend;
        asio::io_context serverContext;
        devserver::GameServer game(serverContext, backend.clock(), backend.db(), backend.api(), {},
                                   [](const std::string&) {});
        const std::uint16_t port = game.listen("127.0.0.1", 0);
        // The server's context runs on this thread, while the clients' context below is polled by
        // the benchmark's thread alone. The listeners and connectMs therefore need no lock.
        std::thread serving([&] { game.run(); });

        asio::io_context context;
        rt::Clock clientClock;
        std::vector<std::unique_ptr<CountListener>> listeners;
        std::vector<rt::Ref<rt::RtmpConnection>> connections;
        std::vector<double> connectMs;
        const std::string url = "rtmp://127.0.0.1:" + std::to_string(port) + "/zulmo";
        std::vector<std::int64_t> users;
        for (int i = 0; i < kPlayers; ++i) {
            // Accounts and sessions are made before the timer starts, so the join figures leave
            // out their cost.
            users.push_back(backend.api().accounts().createGuest("bench").id);
            backend.api().accounts().startSession(users.back());
        }
        const auto start = Steady::now();
        for (int i = 0; i < kPlayers; ++i) {
            // The connection is given a raw pointer, so each listener lives in its own allocation
            // and keeps its address while the vector grows.
            listeners.push_back(std::make_unique<CountListener>());
            connections.push_back(rt::make<rt::RtmpConnection>(context, clientClock));
            connections.back()->setClient(listeners.back().get());
            connections.back()->setStatusHandler([&connectMs, start](const rt::RtmpStatus& s) {
                if (s.code == rt::RtmpStatus::kConnectSuccess) {
                    // Every time counts from the one shared start, not from the player's own
                    // connect call, so a late figure includes the wait behind earlier players.
                    connectMs.push_back(msSince(start));
                }
            });
            connections.back()->connect(url, {static_cast<double>(users[i])});
        }
        const auto deadline = Steady::now() + 60s;
        const auto everyoneKnows = [&] {
            // Tests the latest count, not the number of pushes, so the server is free to merge
            // several joins into one push.
            return std::all_of(listeners.begin(), listeners.end(),
                               [](const auto& l) { return l->online == kPlayers; });
        };
        while (!everyoneKnows() && Steady::now() < deadline) {
            rt::NetLoop::poll(context);
        }
        // When the deadline ends the loop, this reads about 60,000 and the run still reports its
        // counters; a connected figure below 600 then tells of players who never got in.
        const double allKnowMs = msSince(start);
        int pushes = 0;
        for (const auto& listener : listeners) {
            pushes += listener->pushes;
        }
        game.stop();
        serving.join();
        // The status handlers refer to connectMs, which is declared later and so would be
        // destroyed before the connections. Clearing them here drops them while it still exists.
        connections.clear();
        state.counters["connected"] = static_cast<double>(connectMs.size());
        // For scale, a push to every player present at each join would total 1 + 2 + ... + 600 =
        // 180,300.
        state.counters["count_pushes"] = pushes;
        state.counters["connect_p50_ms"] = percentile(connectMs, 0.5);
        state.counters["connect_max_ms"] = percentile(connectMs, 1.0);
        state.counters["all_know_ms"] = allKnowMs;
    }
}

}  // namespace

// One iteration is a whole load scenario. Real time is used because the work happens on other
// threads, which the main thread's CPU time would miss.
BENCHMARK(BM_SlowClients)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleKeepAlives)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MassJoins)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
