#pragma once
// What the game-server benchmarks share: the first round's id, a client that notes when each
// round push arrives, a temporary folder, the descriptor limit and a polling loop.

#include <stdlib.h>
#include <sys/resource.h>
#include <asio/io_context.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/net/AmfValue.h"
#include "runtime/net/NetLoop.h"
#include "runtime/net/RtmpConnection.h"

namespace gameserver_bench {

constexpr std::int64_t kFirstRound = 14'254'200;
using Steady = std::chrono::steady_clock;

/// The round pushes a client hears, in order, with when each arrived.
struct Listener : rt::IRtmpClient {
    rt::AmfValue onServerCall(const std::string& name,
                              const std::vector<rt::AmfValue>& arguments) override {
        const rt::AmfArray* o = arguments.empty() ? nullptr : arguments[0].as<rt::AmfArray>();
        if (name == "nPlayersRoomUpdate") {
            inRoom = o && !o->empty() ? static_cast<int>((*o)[0].numberOr(0)) : 0;
            return rt::AmfNull{};
        }
        if (name.rfind("round", 0) != 0) {
            return rt::AmfNull{};
        }
        std::string key = name;
        if (o && !o->empty()) {
            key +=
                " " + std::to_string(static_cast<std::int64_t>((*o)[0].numberOr(0)) - kFirstRound);
        }
        if (o && o->size() > 1) {
            key += "." + std::to_string(static_cast<int>((*o)[1].numberOr(0)));
        }
        heard.emplace_back(key, Steady::now());
        return rt::AmfNull{};
    }
    std::vector<std::pair<std::string, Steady::time_point>> heard;
    int inRoom = 0;
};

inline std::filesystem::path makeTempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gameserver-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

inline void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

/// Polls the clients until `done`, for at most `seconds` of real time.
template <class Done>
void pollUntil(asio::io_context& context, Done done, int seconds, const char* what) {
    const auto deadline = Steady::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (Steady::now() > deadline) {
            throw std::runtime_error(std::string("timed out: ") + what);
        }
        rt::NetLoop::poll(context);
    }
}

}  // namespace gameserver_bench
