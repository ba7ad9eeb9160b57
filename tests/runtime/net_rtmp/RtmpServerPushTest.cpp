/*
 * Checks that a message pushed to many connections at once fits into the byte stream of each one,
 * between calls sent to that connection alone. SetUp connects the clients to one server and
 * returns when they are accepted; a test then calls and pushes from the server side, polls, and
 * compares what each Heard recorded. Order is the point: RTMP chunk headers may leave out what the
 * previous message already said, so a push and a single call must agree on that state.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/net/NetLoop.h"
#include "runtime/net/RtmpConnection.h"
#include "runtime/net/RtmpServer.h"
#include "runtime/net/RtmpStatus.h"

namespace rt {
namespace {

// Records calls in arrival order, in two parallel lists: name with argument count, such as "round
// 1", and the arguments themselves.
struct Heard : IRtmpClient {
    AmfValue onServerCall(const std::string& name,
                          const std::vector<AmfValue>& arguments) override {
        calls.push_back(name + " " + std::to_string(arguments.size()));
        values.push_back(arguments);
        return AmfNull{};
    }
    std::vector<std::string> calls;
    std::vector<std::vector<AmfValue>> values;
};

// Enough accepted clients that the push is written by several threads, each client also
// getting calls of its own before and after, so that every header that follows a shared push
// must build on it.
class RtmpServerPush : public ::testing::Test {
  protected:
    // Three threads' worth of streams, while the server is given 2 push threads, so the work has
    // to be divided.
    static constexpr int kClients = 3 * TcpFanout::kStreamsPerThread;

    void SetUp() override {
        server->setHandlers({[](const RtmpServerConnectionPtr& connection, const RtmpCommand&) {
                                 connection->accept();
                             },
                             nullptr, nullptr});
        std::string error;
        ASSERT_TRUE(server->listen("127.0.0.1", 0, error)) << error;
        for (int i = 0; i < kClients; ++i) {
            // The connection is handed a raw pointer, so the Heard lives on the heap, where growth
            // of the vector does not move it. `heard` is also declared before `clients` and
            // therefore outlives the connections.
            heard.push_back(std::make_unique<Heard>());
            clients.push_back(make<RtmpConnection>(context, clock));
            clients.back()->setClient(heard.back().get());
            clients.back()->setStatusHandler([this](const RtmpStatus& status) {
                // Other statuses add nothing, so a refused client shows up as a time-out in SetUp.
                connected += status.code == RtmpStatus::kConnectSuccess ? 1 : 0;
            });
            clients.back()->connect("rtmp://127.0.0.1:" + std::to_string(server->port()) + "/a",
                                    {1});
        }
        ASSERT_TRUE(pollUntil([&] { return connected == kClients; }));
    }

    // The condition is tested before the clock, so one that already holds succeeds without a poll.
    // The deadline uses real time, because the fixture's `clock` is not advanced here.
    bool pollUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            NetLoop::poll(context);
        }
        return true;
    }
    // Waits for at least `count` calls per client; surplus calls pass here and are caught by the
    // exact comparison in the test.
    bool everyoneHeard(std::size_t count) {
        return pollUntil([&] {
            for (const auto& h : heard) {
                if (h->calls.size() < count) {
                    return false;
                }
            }
            return true;
        });
    }

    asio::io_context context;
    Clock clock;
    Ref<RtmpServer> server =
        make<RtmpServer>(context, clock, RtmpServer::Options{.pushThreads = 2});
    int connected = 0;
    std::vector<std::unique_ptr<Heard>> heard;
    std::vector<Ref<RtmpConnection>> clients;
};

TEST_F(RtmpServerPush, EveryClientDecodesThePushesBetweenItsOwnCalls) {
    const std::vector<RtmpServerConnectionPtr> everyone = server->connections();
    // A missing connection would get no pushes and would otherwise show up only as a time-out
    // later.
    ASSERT_EQ(everyone.size(), static_cast<std::size_t>(kClients));
    // The same length and name as the push, so a wrong header state would mis-frame what follows.
    for (const auto& connection : everyone) {
        connection->call("round", {AmfArray{7}});
    }
    server->push(everyone, "round", {AmfArray{8}});
    server->push(everyone, "round", {AmfArray{9}});
    // These calls follow two shared pushes, so their headers must build on the push and not on the
    // connection's last call of its own.
    for (const auto& connection : everyone) {
        connection->call("round", {AmfArray{10}});
        connection->call("longer", {AmfArray{std::string(5000, 'x')}});
    }
    // Name and length both matter here: the name repeats the call before it, but the text grows
    // from 5000 to 9000 characters, so a length carried over from that call would cut the message
    // short.
    server->push(everyone, "longer", {AmfArray{std::string(9000, 'y')}});
    // Six messages per client: 7, 8, 9 and 10 as "round", then the two "longer" ones.
    ASSERT_TRUE(everyoneHeard(6));
    for (const auto& h : heard) {
        ASSERT_EQ(h->calls, (std::vector<std::string>{"round 1", "round 1", "round 1", "round 1",
                                                      "longer 1", "longer 1"}));
        const std::vector<std::vector<AmfValue>> expected{{AmfArray{7}},
                                                          {AmfArray{8}},
                                                          {AmfArray{9}},
                                                          {AmfArray{10}},
                                                          {AmfArray{std::string(5000, 'x')}},
                                                          {AmfArray{std::string(9000, 'y')}}};
        EXPECT_EQ(h->values, expected);
    }
}

TEST_F(RtmpServerPush, ClosedConnectionsAreSkipped) {
    // The list is taken before the close, so it still holds the closed connection and push has to
    // deal with it.
    std::vector<RtmpServerConnectionPtr> everyone = server->connections();
    everyone.front()->close();
    server->push(everyone, "round", {AmfArray{1}});
    ASSERT_TRUE(pollUntil([&] {
        // Starts at 1 because the closed connection is expected to be that of the first client;
        // this relies on connections() keeping the order in which the clients connected.
        for (std::size_t i = 1; i < heard.size(); ++i) {
            if (heard[i]->calls.empty()) {
                return false;
            }
        }
        return true;
    }));
    // Checked after the others have heard the push, so an empty list is not just a message still
    // on its way.
    EXPECT_TRUE(heard.front()->calls.empty());
}

}  // namespace
}  // namespace rt
