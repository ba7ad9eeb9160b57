#pragma once
// The real-time half of the development server: RTMP clients on loopback, the player counts,
// the round room and the round clock's pushes, and the simulated players.
//
// Threads: everything here runs on the thread that polls it (run() or poll()): the io_context,
// the timers, the round clock and the lobby belong to that thread alone. The database is
// reached only through Accounts, Rounds and Bots, whose every use is one transaction under the
// database's own lock, so the HTTP threads and this loop never see half a change. The one value
// other threads read is playersOnline(), an atomic this loop publishes; stop() may come from
// any thread.

#include <asio/io_context.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Api.h"
#include "Bots.h"
#include "Clock.h"
#include "Database.h"
#include "Lobby.h"
#include "RoundClock.h"
#include "runtime/core/Clock.h"
#include "runtime/net/RtmpServer.h"

namespace devserver {

struct GameServerOptions {
    /// The application path of the RTMP URL that clients connect to.
    std::string app = "zulmo";
    int bots = 0;
    std::size_t maxConnections = 2000;
    /// Everyone on this machine shares 127.0.0.1, so this is high; it bounds one address of a
    /// network.
    std::size_t maxPerAddress = 1024;
    /// Room for a crowd starting at once; 16 KB each at most.
    std::size_t maxUnconnected = 1024;
    /// Count pushes go out at most this often, carrying the latest counts, so that a crowd
    /// joining costs pushes linear in its size.
    std::int64_t countPushIntervalMs = 1000;
    /// Threads besides the loop's that write a push to the players side by side.
    std::size_t pushThreads = 3;
    /// How many times faster than real time the server's clock runs (see ScaledClock).
    int timeScale = 1;
};

class GameServer {
  public:
    using LogSink = std::function<void(const std::string& line)>;

    /// A user id connects only within this time of a sign-in over the HTTP API.
    static constexpr std::int64_t kSignInWindowMs = 3600 * 1000;
    static constexpr int kRoom = 1;
    /// The longest the loop waits for network events before it looks at its clocks again.
    static constexpr std::int64_t kMaxWaitMs = 50;

    /// Prepares the bots (a database error throws). `log` may be called from this loop's thread
    /// while other threads log too.
    GameServer(asio::io_context& context, const Clock& clock, Database& db, Api& api,
               GameServerOptions options, LogSink log);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Listens on a numeric address; port 0 takes a free one. Returns the port; throws
    /// std::runtime_error when the address cannot be had.
    std::uint16_t listen(const std::string& address, std::uint16_t port);

    /// Runs the network completions, timers and round events that are due, without blocking.
    std::size_t poll();
    /// Serves on the calling thread until stop(), then closes every connection.
    void run();
    /// Ends run(); safe from any thread.
    void stop();

    /// Players online (bots included); safe from any thread.
    int playersOnline() const { return playersOnline_.load(); }
    Lobby::Counts counts() const { return lobby_.counts(); }
    std::size_t openConnections() const { return listener_->connections().size(); }

  private:
    void onConnect(const rt::RtmpServerConnectionPtr& connection, const rt::RtmpCommand& command);
    /// Why a connect is refused; empty when it may go ahead.
    std::string refusal(const rt::RtmpCommand& command, std::int64_t& userId);
    void onCommand(const rt::RtmpServerConnectionPtr& connection, const rt::RtmpCommand& command);
    void onEnded(const rt::RtmpServerConnectionPtr& connection, const std::string& reason);
    void updateStatus(const rt::RtmpServerConnectionPtr& connection,
                      const rt::RtmpCommand& command);
    void sendTimeToNextRound(const rt::RtmpServerConnectionPtr& connection);

    void onRoundEvent(const RoundEvent& event);
    void settle(std::int64_t roundId);
    /// Publishes the counts after a change: pushed now, or at the end of the push interval.
    void publish();
    /// Pushes the counts that differ from the last pushed, and the count to newcomers.
    void pushCounts();
    void pushToRoom(const std::string& name, const rt::AmfArray& values);
    /// Runs a database step of the loop; a failure is logged, never thrown into the loop.
    void guarded(const std::string& what, const std::function<void()>& step);
    std::int64_t nextDueMs();

    asio::io_context& context_;
    const Clock& clock_;
    Api& api_;
    GameServerOptions options_;
    LogSink log_;
    rt::Clock timers_;
    rt::Ref<rt::RtmpServer> listener_;
    Lobby lobby_;
    Bots bots_;
    RoundClock roundClock_;
    std::atomic<int> playersOnline_ = 0;
    Lobby::Counts pushedCounts_;
    std::int64_t lastCountPushMs_ = -1;
    bool countPushDue_ = false;
    std::vector<rt::RtmpServerConnectionPtr> newcomers_;
    std::atomic<bool> stopping_ = false;
};

}  // namespace devserver
