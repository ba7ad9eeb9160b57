// saveAnswer requests per second that the development server answers for 50 concurrent
// loopback clients, each on its own keep-alive connection, with a fresh database. Each client
// answers the five questions of a round and then repeats them, which the server ignores; every
// iteration moves to a new round.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Api.h"
#include "Database.h"
#include "DevServer.h"
#include "GameRules.h"
#include "ManualClock.h"
#include "QuestionBank.h"
#include "Schema.h"

namespace {

constexpr int kClients = 50;
constexpr int kRequestsPerClient = 40;

std::filesystem::path makeTempDir() {
    // mkdtemp replaces the X's within this string, which then holds the finished path.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "devserver-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

struct Player {
    std::string id;
    std::string cookie;
};

/// The server with 50 signed-in players, on a free loopback port.
class BenchServer {
  public:
    // Members are initialized in the order they are declared, so the folder exists before the
    // database opens in it. The comma expression prepares the schema before db_ is passed on to
    // the Api. The server gets 64 workers, 14 more than there are clients, so a kept-alive
    // connection need not wait for another to end.
    BenchServer()
        : dir_(makeTempDir()),
          bank_(devserver::QuestionBank::fromFile(devserver::QuestionBank::defaultPath())),
          db_((dir_ / "bench.db").string()),
          clock_(1'710'504'001'000),
          api_((devserver::prepareSchema(db_), db_), bank_, clock_,
               devserver::PasswordCost::minimal()),
          server_(
              api_, [](const std::string&) {}, kClients + 14) {
        port_ = server_.bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_.run(); });
        for (int i = 0; i < kClients; ++i) {
            // Players are created and signed in by calling the Api directly, without HTTP. The
            // login's token is joined to the cookie name as name=token, ready to send as a Cookie
            // header.
            const auto guest =
                api_.handle({{{"action", "newGuestUser"}, {"password", "bench"}}, ""});
            const std::string username = guest.body["values"]["username"];
            const auto login = api_.handle(
                {{{"action", "doLogin"}, {"username", username}, {"password", "bench"}}, ""});
            players_.push_back(
                {std::to_string(login.body["values"]["id_user"].get<int>()),
                 std::string(devserver::DevServer::kSessionCookie) + "=" + login.newSessionToken});
        }
    }

    ~BenchServer() {
        // The serving thread has to finish before server_ and api_ are destroyed, and a joinable
        // thread must not reach its destructor.
        server_.stop();
        thread_.join();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    /// Moves to the next round and returns its questions, one per question number.
    std::vector<devserver::RoundQuestion> nextRound() {
        // A step of exactly one round length makes currentRoundId() name a new round, so earlier
        // answers do not count as repeats. It is called while no client thread is running.
        clock_.advance(devserver::rules::kRoundMs);
        std::vector<devserver::RoundQuestion> picked;
        for (const auto& q : api_.rounds().questions(api_.rounds().currentRoundId())) {
            // Question 3 is taken at level 3 and so on; number 5 passes at level 5 or at level 6.
            if (q.level == q.number || (q.number == 5 && q.level == 6)) {
                picked.push_back(q);
            }
        }
        return picked;
    }

    int port() const { return port_; }
    const std::vector<Player>& players() const { return players_; }

  private:
    std::filesystem::path dir_;
    devserver::QuestionBank bank_;
    devserver::Database db_;
    devserver::ManualClock clock_;
    devserver::Api api_;
    devserver::DevServer server_;
    int port_ = 0;
    std::thread thread_;
    std::vector<Player> players_;
};

/// One client's requests; returns how many were not answered with a positive code.
int play(int port, const Player& player, const std::vector<devserver::RoundQuestion>& questions) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    // Each request is small and waits for its reply, so sending without Nagle's delay keeps that
    // delay out of the figures.
    client.set_tcp_nodelay(true);
    const httplib::Headers headers = {{"Cookie", player.cookie}};
    int failures = 0;
    for (int i = 0; i < kRequestsPerClient; ++i) {
        // The list must not be empty, as the remainder would divide by zero. With five questions,
        // requests 0 to 4 are new and request 5 returns to the first, now sent as correct (5 % 3 =
        // 2) where request 0 said wrong.
        const auto& q = questions[i % questions.size()];
        const httplib::Params form = {{"action", "saveAnswer"},
                                      {"answer_time", "1.25"},
                                      {"id_user", player.id},
                                      {"id_question", std::to_string(q.questionId)},
                                      {"is_correct", i % 3 ? "1" : "0"},
                                      {"level", std::to_string(q.level)}};
        const auto result = client.Post("/api?r=0.5", headers, form);
        // A refusal can arrive with status 200 and a negative code in the body, so the text is
        // searched too. The match needs JSON written without a space after the colon.
        if (!result || result->status != 200 ||
            result->body.find("\"code\":-") != std::string::npos) {
            ++failures;
        }
    }
    return failures;
}

void BM_SaveAnswerFrom50Clients(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count. The
    // static server is set up once, outside the timed loop, and its clock keeps moving forward
    // across those calls.
    static BenchServer server;
    int failures = 0;
    for (auto _ : state) {
        // Drawing the next round's questions is left out of the time; starting the threads and
        // opening their connections is counted.
        state.PauseTiming();
        const auto questions = server.nextRound();
        state.ResumeTiming();
        std::atomic<int> failed = 0;
        std::vector<std::thread> clients;
        for (const Player& player : server.players()) {
            clients.emplace_back(
                [&, &player = player] { failed += play(server.port(), player, questions); });
        }
        // All clients finish before questions and failed leave scope, and before the next
        // iteration moves the clock.
        for (auto& t : clients) {
            t.join();
        }
        failures += failed;
    }
    // A single failure marks the whole run as an error, so a rate is not reported for requests
    // that were refused.
    if (failures > 0) {
        state.SkipWithError("some saveAnswer requests were refused or failed");
    }
    // Three iterations make 3 * 50 * 40 = 6,000 requests, which kIsRate divides by the elapsed
    // time; UseRealTime makes that wall time.
    state.counters["requests_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kClients * kRequestsPerClient,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SaveAnswerFrom50Clients)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
