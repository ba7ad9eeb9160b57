// Hostile HTTP clients: bodies over the cap are refused before they are read whole, and slow
// or idle clients do not keep the workers from the others.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Crypto.h"
#include "TestPlayer.h"
#include "TestServer.h"

namespace devserver::test {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

/// A raw loopback connection to the server.
class RawClient {
  public:
    // A failed connection is only recorded, because a constructor cannot use the fatal assertions;
    // callers check connected() or the result of send().
    explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawClient() { ::close(fd_); }
    // The object owns its descriptor. A copy would close the same number a second time, and by
    // then it might belong to another connection.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    /// False once the server stopped taking bytes.
    bool send(const std::string& bytes) {
        // MSG_NOSIGNAL makes a write to a closed connection return an error; without it the
        // SIGPIPE signal would end the whole test program. A partial write counts as a failure
        // too.
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    /// What arrives within `wait`, up to the server's close.
    std::string receive(std::chrono::milliseconds wait) {
        std::string out;
        const auto until = SteadyClock::now() + wait;
        do {
            // Waits in steps of 20 ms, so the time limit is looked at regularly even when nothing
            // arrives.
            pollfd one{fd_, POLLIN, 0};
            if (::poll(&one, 1, 20) <= 0) {
                // In a do-while loop, continue jumps to the condition, so a quiet connection still
                // ends at the time limit.
                continue;
            }
            char buffer[4096];
            const ssize_t count = ::recv(fd_, buffer, sizeof(buffer), 0);
            // Zero means the server closed in an orderly way and a negative count means an error
            // such as a reset; both are recorded as closed.
            if (count <= 0) {
                closed_ = true;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(count));
        } while (SteadyClock::now() < until);
        return out;
    }
    /// Whether a receive saw the server close.
    bool closed() const { return closed_; }

  private:
    int fd_;
    bool connected_ = false;
    bool closed_ = false;
};

std::string chunk(const std::string& data) {
    char size[16];
    std::snprintf(size, sizeof(size), "%zx\r\n", data.size());
    return size + data + "\r\n";
}

double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

TEST(HttpLimitsTest, ABodyOverTheCapGets413BeforeItIsReadWhole) {
    TestServer server;
    const std::string head =
        "POST /api HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n";
    struct Case {
        std::string what;
        std::string headers;
        std::string body;  // sent in parts, never finished
    };
    const std::string piece(1024, 'a');
    std::string chunks;
    std::string plain;
    // Twenty pieces make 20480 bytes. The closing zero-length chunk is left out, so the chunked
    // body never ends and a server waiting for its end could not answer.
    for (int i = 0; i < 20; ++i) {
        chunks += chunk(piece);
        plain += piece;
    }
    const std::vector<Case> cases = {
        {"chunked", "Transfer-Encoding: chunked\r\n", chunks},
        {"no length", "", plain},
        {"a length of 1 GB", "Content-Length: 1073741824\r\n", plain},
    };
    for (const Case& c : cases) {
        RawClient client(server.port());
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(client.send(head + c.headers + "\r\n" + c.body)) << c.what;
        // Returns as soon as the server closes, and after two seconds at the latest, with whatever
        // has arrived by then.
        const std::string reply = client.receive(2s);
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 413")) << c.what << ": " << reply.substr(0, 40);
    }
}

TEST(HttpLimitsTest, TwoRequestsSentTogetherAreBothAnswered) {
    TestServer server;
    RawClient client(server.port());
    ASSERT_TRUE(client.connected());
    const std::string request =
        "POST /api HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 14\r\n\r\naction=getTime";
    // Both requests leave in one write, so the second may already be in the server's buffer while
    // the first is answered. Throwing away the bytes after the first body would lose it.
    ASSERT_TRUE(client.send(request + request));
    const std::string replies = client.receive(1s);
    const auto first = replies.find("HTTP/1.1 200");
    ASSERT_NE(first, std::string::npos) << replies;
    EXPECT_NE(replies.find("HTTP/1.1 200", first + 1), std::string::npos) << replies;
}

TEST(HttpLimitsTest, ASlowClientDoesNotDelayAnotherClientsRequest) {
    // Four slow clients face two workers, so without the short grace period they could hold both
    // until the three second deadline. The limit of 1.5 seconds below lies between the two times.
    TestServer server({.threads = 2, .requestDeadline = 3s, .graceWhenBusy = 200ms});
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 4; ++i) {
        slow.push_back(std::make_unique<RawClient>(server.port()));
        slow.back()->send("POST /api HTTP/1.1\r\n");
    }
    std::atomic<bool> done = false;
    std::thread dripping([&] {
        while (!done) {
            for (auto& client : slow) {
                // A header line every 300 ms keeps the requests unfinished but active, so a
                // timeout for silent connections alone would not catch them.
                client->send("X-Slow: 1\r\n");
            }
            std::this_thread::sleep_for(300ms);
        }
    });
    // Gives the slow clients time to occupy the workers before the measured request starts.
    std::this_thread::sleep_for(100ms);
    const auto start = SteadyClock::now();
    TestPlayer player(server.port());
    const HttpReply reply = player.call("getTime");
    const double waited = secondsSince(start);
    done = true;
    // The thread uses the client list and the flag by reference, so it has to end before they go.
    // Destroying a thread that is still joinable would also end the program.
    dripping.join();
    EXPECT_EQ(reply.status, 200);
    EXPECT_LT(waited, 1.5);
}

TEST(HttpLimitsTest, ARequestStillArrivingAtItsDeadlineIsDropped) {
    TestServer server({.threads = 4, .requestDeadline = 1s});
    RawClient slow(server.port());
    ASSERT_TRUE(slow.send("POST /api HTTP/1.1\r\n"));
    const auto start = SteadyClock::now();
    bool open = true;
    // The three second bound ends the loop even if the server never drops the client; the check
    // after it then fails.
    while (open && secondsSince(start) < 3) {
        std::this_thread::sleep_for(200ms);
        // Read before sending, because the first write after a close can still succeed; the closed
        // flag notices the drop earlier.
        slow.receive(1ms);
        open = slow.send("X-Slow: 1\r\n") && !slow.closed();
    }
    EXPECT_FALSE(open);
    EXPECT_LT(secondsSince(start), 2.0);
}

TEST(HttpLimitsTest, IdleKeepAliveClientsGiveTheirWorkersBack) {
    // The idle time of ten seconds is far above the 1.5 second limit below, so a worker has to be
    // freed because it is needed and not because the wait ran out.
    TestServer server({.threads = 2, .keepAliveIdle = 10s});
    std::vector<std::unique_ptr<httplib::Client>> idle;
    for (int i = 0; i < 2; ++i) {
        idle.push_back(std::make_unique<httplib::Client>("127.0.0.1", server.port()));
        idle.back()->set_keep_alive(true);
        ASSERT_TRUE(idle.back()->Post("/api?action=getTime"));
    }
    const auto start = SteadyClock::now();
    TestPlayer player(server.port());
    EXPECT_EQ(player.call("getTime").status, 200);
    EXPECT_LT(secondsSince(start), 1.5);
    // The idle clients come back on new connections.
    EXPECT_TRUE(idle.front()->Post("/api?action=getTime"));
}

TEST(HttpLimitsTest, AtMostAFewPasswordHashesRunAtOnce) {
    TestServer server({.threads = 16});
    std::vector<std::thread> guests;
    for (int i = 0; i < 16; ++i) {
        // Signing in as a guest needs the password hashed, so sixteen clients on sixteen workers
        // press for many hashes at once.
        guests.emplace_back([&server] { TestPlayer(server.port()).signInAsGuest(); });
    }
    for (auto& guest : guests) {
        guest.join();
    }
    // A peak of at least one shows that hashes were counted at all; otherwise the upper limit
    // would hold trivially.
    EXPECT_GE(Crypto::mostConcurrentHashes(), 1);
    EXPECT_LE(Crypto::mostConcurrentHashes(), Crypto::kConcurrentHashes);
}

}  // namespace
}  // namespace devserver::test
