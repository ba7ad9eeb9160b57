/*
 * Admits RTMP clients, tells them the player counts and the steps of each round, and has rounds
 * opened, answered by bots and settled, all from one polling loop. run() sleeps until the nearest
 * timer or round step, then poll() advances the timers, the round clock and the network in that
 * order. A connect passes refusal() into the lobby, and later commands and endings are matched to
 * it by connection id. Changes to the lobby go through publish(), which spaces the count pushes.
 * The loop's database steps run inside guarded(), so a failure is logged and the loop goes on.
 */
#include "GameServer.h"

#include <fmt/core.h>
#include <asio/executor_work_guard.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "GameRules.h"
#include "runtime/net/NetLoop.h"

namespace devserver {
namespace {

constexpr double kMaxUserId = std::numeric_limits<std::int32_t>::max();

/// A whole, positive user id; none for anything else.
std::optional<std::int64_t> userIdOf(const rt::AmfValue& value) {
    const double* number = value.as<double>();
    // The range is tested before the cast, since converting a double that the integer type cannot
    // hold is undefined. 7 passes; 7.5, 0 and 2147483648 do not.
    if (!number || !std::isfinite(*number) || *number != std::floor(*number) || *number < 1 ||
        *number > kMaxUserId) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*number);
}

std::string appOf(const rt::RtmpCommand& connect) {
    const rt::AmfValue* app = connect.commandObject.property("app");
    std::string name = app ? app->stringOr("") : "";
    // Some clients send the application with a trailing slash.
    if (!name.empty() && name.back() == '/') {
        name.pop_back();
    }
    return name;
}

}  // namespace

GameServer::GameServer(asio::io_context& context, const Clock& clock, Database& db, Api& api,
                       GameServerOptions options, LogSink log)
    : context_(context),
      clock_(clock),
      api_(api),
      options_(std::move(options)),
      log_(std::move(log)),
      listener_(rt::make<rt::RtmpServer>(
          context, timers_,
          rt::RtmpServer::Options{.maxConnections = options_.maxConnections,
                                  .maxPerAddress = options_.maxPerAddress,
                                  .maxUnconnected = options_.maxUnconnected,
                                  .pushThreads = options_.pushThreads,
                                  .log = log_})),
      bots_(db, api.accounts(), api.rounds()),
      roundClock_(clock, {[this](const RoundEvent& event) { onRoundEvent(event); },
                          [this](std::int64_t roundId) { settle(roundId); }}) {
    // The timers start at the server clock's time, so the first poll() does not have to leap from
    // zero to the present.
    timers_.advanceTo(clock_.nowMs());
    listener_->setHandlers({
        [this](const rt::RtmpServerConnectionPtr& c, const rt::RtmpCommand& command) {
            onConnect(c, command);
        },
        [this](const rt::RtmpServerConnectionPtr& c, const rt::RtmpCommand& command) {
            onCommand(c, command);
        },
        [this](const rt::RtmpServerConnectionPtr& c, const std::string& reason) {
            onEnded(c, reason);
        },
    });
    // The bots join the lobby before the counts are recorded, so pushedCounts_ starts with them
    // included and the first player's arrival shows as a change.
    bots_.prepare(options_.bots);
    lobby_.setBots(bots_.count());
    playersOnline_ = lobby_.counts().online;
    pushedCounts_ = lobby_.counts();
}

GameServer::~GameServer() {
    // The handlers use the lobby, which is destroyed before listener_ because it is declared after
    // it. Closing here happens while both still exist.
    listener_->close();
}

std::uint16_t GameServer::listen(const std::string& address, std::uint16_t port) {
    std::string error;
    if (!listener_->listen(address, port, error)) {
        throw std::runtime_error(error);
    }
    return listener_->port();
}

std::size_t GameServer::poll() {
    // What the clock made due goes out before the requests that come in meanwhile.
    const std::int64_t now = clock_.nowMs();
    // The timers only move forward: a clock reading that is not past their own time leaves them
    // alone.
    if (now > timers_.now()) {
        timers_.advanceTo(now);
    }
    std::size_t work = static_cast<std::size_t>(roundClock_.poll());
    return work + rt::NetLoop::poll(context_);
}

void GameServer::run() {
    // Keeps run_one_for waiting even while nothing is listening.
    const auto work = asio::make_work_guard(context_);
    while (!stopping_) {
        // The wait is real time; the clock may run faster than that.
        const std::int64_t scale = std::max(options_.timeScale, 1);
        // Divides server time by the scale and rounds up, so the loop does not wake just short of
        // the due time: 25 ms ahead at scale 10 waits (25 + 9) / 10 = 3 ms. Anything overdue comes
        // out at or below zero and is clamped to no wait.
        const std::int64_t wait = std::clamp((nextDueMs() - clock_.nowMs() + scale - 1) / scale,
                                             std::int64_t{0}, kMaxWaitMs);
        context_.run_one_for(std::chrono::milliseconds(wait));
        poll();
    }
    listener_->close();
}

void GameServer::stop() {
    // The flag is set first, so that once the stopped context lets run_one_for return, the loop
    // finds it and ends. Nothing clears it again: a later run() only closes the listener.
    stopping_ = true;
    context_.stop();
}

std::int64_t GameServer::nextDueMs() {
    const std::int64_t timer = timers_.nextDue();
    const std::int64_t round = roundClock_.nextDueMs();
    // A negative timer means that none is set; taken into the minimum, it would make every wait
    // zero and the loop spin.
    return timer < 0 ? round : std::min(timer, round);
}

void GameServer::onConnect(const rt::RtmpServerConnectionPtr& connection,
                           const rt::RtmpCommand& command) {
    std::int64_t userId = 0;
    const std::string refused = refusal(command, userId);
    if (!refused.empty()) {
        log_(fmt::format("rtmp: connection {} rejected: {}", connection->id(), refused));
        connection->reject(refused);
        return;
    }
    // A user holds one place in the lobby: add() hands back the connection that held it before.
    // That one gets doubleLogin before the close, while it can still be sent something.
    if (const auto older = lobby_.add(userId, connection)) {
        log_(fmt::format("rtmp: user {} connected again; connection {} closed", userId,
                         older->id()));
        older->call("doubleLogin", {rt::AmfArray{}});
        older->close();
    }
    connection->accept();
    log_(fmt::format("rtmp: connection {} is user {}", connection->id(), userId));
    // Listed before publish(), which may push at once: newcomers get the count even when it equals
    // the last one pushed.
    newcomers_.push_back(connection);
    publish();
}

// The cheap checks come first, and the database is asked only about a well-formed id. signedIn
// starts false, so a database failure caught by guarded() refuses the client as well. userId is
// written only on success.
std::string GameServer::refusal(const rt::RtmpCommand& command, std::int64_t& userId) {
    if (appOf(command) != options_.app) {
        return "Unknown application.";
    }
    const auto id = command.arguments.empty() ? std::nullopt : userIdOf(command.arguments[0]);
    if (!id) {
        return "A user id is needed.";
    }
    bool signedIn = false;
    guarded("the sign-in check",
            [&] { signedIn = api_.accounts().signedInWithin(*id, kSignInWindowMs); });
    if (!signedIn) {
        return "Sign in first.";
    }
    userId = *id;
    return "";
}

void GameServer::onCommand(const rt::RtmpServerConnectionPtr& connection,
                           const rt::RtmpCommand& command) {
    // Nothing is answered before the connect was accepted.
    if (!lobby_.userOf(connection->id())) {
        return;
    }
    if (command.name == "updateStatus") {
        updateStatus(connection, command);
    } else if (command.name == "getUsers") {
        connection->call("nPlayersUpdate", {rt::AmfArray{lobby_.counts().online}});
    } else if (command.name == "getTimeToNextRound") {
        sendTimeToNextRound(connection);
    }
}

void GameServer::updateStatus(const rt::RtmpServerConnectionPtr& connection,
                              const rt::RtmpCommand& command) {
    // A missing or non-numeric argument becomes -1, which is neither kRoom (enter) nor 0 (leave),
    // so the command is ignored and the player stays where they were.
    const double room = command.arguments.empty() ? -1 : command.arguments[0].numberOr(-1);
    if (room != kRoom && room != 0) {
        return;
    }
    lobby_.setInRoom(connection->id(), room == kRoom);
    publish();
}

void GameServer::sendTimeToNextRound(const rt::RtmpServerConnectionPtr& connection) {
    // Both values come from one clock reading, so they cannot straddle a round change. At 250000
    // ms the round is 2 and the next starts in 360000 - 250000 = 110000 ms; exactly on a boundary
    // the answer is a whole round.
    const std::int64_t now = clock_.nowMs();
    const std::int64_t round = rules::roundIdAt(now);
    const std::int64_t untilNext = rules::roundStartMs(round + 1) - now;
    connection->call("timeToNextRound", {rt::AmfArray{untilNext, round}});
}

void GameServer::onEnded(const rt::RtmpServerConnectionPtr& connection, const std::string& reason) {
    // Looked up before remove() so that the log can name the user; a connection that was refused
    // has none.
    const auto userId = lobby_.userOf(connection->id());
    log_(fmt::format("rtmp: connection {}{} dropped: {}", connection->id(),
                     userId ? fmt::format(" (user {})", *userId) : "", reason));
    lobby_.remove(connection->id());
    publish();
}

// The database work of a step comes before its push, so a client that reacts to roundStart or
// roundResults at once finds the round already opened or settled. If that work fails, guarded()
// logs it and the push still goes out.
void GameServer::onRoundEvent(const RoundEvent& event) {
    const std::int64_t id = event.roundId;
    switch (event.step) {
        case RoundStep::Start:
            guarded("opening the round", [&] { api_.rounds().open(id); });
            log_(fmt::format("round {} starts, {} in the room", id, lobby_.counts().inRoom));
            pushToRoom("roundStart", {id});
            break;
        case RoundStep::BotsAnswer:
            guarded("the bots' answers", [&] { bots_.answer(id, event.number); });
            break;
        case RoundStep::Question:
            pushToRoom("roundQuestion", {id, event.number});
            break;
        case RoundStep::Results:
            settle(id);
            pushToRoom("roundResults", {id});
            break;
        case RoundStep::End:
            pushToRoom("roundEnd", {});
            break;
    }
}

// Reached both from the Results step and from the round clock's second callback. The log line is
// written only when Rounds reports that this call settled the round.
void GameServer::settle(std::int64_t roundId) {
    guarded("settling the round", [&] {
        if (api_.rounds().settle(roundId)) {
            log_(fmt::format("round {} settled", roundId));
        }
    });
}

void GameServer::publish() {
    playersOnline_ = lobby_.counts().online;
    if (countPushDue_) {
        return;
    }
    // The first push goes out at once, later ones at least one interval apart. With 1000 ms and a
    // push at 5000, a change at 5300 sets a timer for 700 ms; another at 5600 returns early above,
    // and the push at 6000 carries both because pushCounts() reads the lobby when it runs.
    const std::int64_t now = timers_.now();
    const std::int64_t wait =
        lastCountPushMs_ < 0 ? 0 : lastCountPushMs_ + options_.countPushIntervalMs - now;
    if (wait <= 0) {
        pushCounts();
        return;
    }
    countPushDue_ = true;
    timers_.callLater(wait, [this] {
        countPushDue_ = false;
        pushCounts();
    });
}

void GameServer::pushCounts() {
    lastCountPushMs_ = timers_.now();
    const Lobby::Counts now = lobby_.counts();
    const rt::AmfArray online{now.online};
    // When one player leaves and another joins within an interval, the total is unchanged and only
    // the newcomer needs telling. Otherwise everyone is told, newcomers among them, so the list
    // can be emptied either way.
    listener_->push(now.online != pushedCounts_.online ? lobby_.everyone() : newcomers_,
                    "nPlayersUpdate", {online});
    newcomers_.clear();
    if (now.inRoom != pushedCounts_.inRoom) {
        pushToRoom("nPlayersRoomUpdate", {now.inRoom});
    }
    // Stored last, because both comparisons above need the previous counts.
    pushedCounts_ = now;
}

void GameServer::pushToRoom(const std::string& name, const rt::AmfArray& values) {
    listener_->push(lobby_.room(), name, {values});
}

// Only exceptions derived from std::exception are caught. The caller is not told of the failure,
// so a step that yields a result must have its fallback set beforehand, as refusal() does.
void GameServer::guarded(const std::string& what, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        log_(fmt::format("game server: {} failed: {}", what, e.what()));
    }
}

}  // namespace devserver
