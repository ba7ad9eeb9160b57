// The loading watchdog is the only time-out of a sign-in against an API host that takes the
// connection and never answers: the warning at 26 s and the sign-out at 36 s both come while
// the request is still open, and the HTTP client's last guard ends it only much later.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "LoginFixture.h"
#include "runtime/net/CurlHttpClient.h"
#include "support/Poll.h"
#include "view/components/NotificationBar.h"

namespace login_test {
namespace {

/// A loopback port that takes every connection and never writes a byte.
class SilentServer {
  public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("cannot listen on loopback");
        }
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        for (int peer : peers_) {
            ::close(peer);
        }
        ::close(fd_);
    }
    void acceptWaiting() {
        for (int peer; (peer = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
            peers_.push_back(peer);
        }
    }
    std::size_t accepted() const { return peers_.size(); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> peers_;
};

class SilentApiServerTest : public LoginFixture {
  protected:
    void SetUp() override { rt::HttpClient::setMain(&curl_); }

    /// One second of the game's clock, with the network polled on the way.
    void second() {
        for (int i = 0; i < 10; ++i) {
            host().step(100);
            curl_.poll();
            server_.acceptWaiting();
        }
    }
    std::string shownMessage() {
        auto* bar = dynamic_cast<NotificationBar*>(CORE::getObject("notification"));
        return bar ? bar->messageTx().text() : "";
    }
    bool overlayShows() { return CORE::getObject("loading")->visible(); }

    SilentServer server_;
    rt::CurlHttpClient curl_;
};

TEST_F(SilentApiServerTest, TheWatchdogWarnsAndSignsOutWhileTheRequestStaysOpen) {
    start({.realWidgets = true, .apiUrl = server_.url()});
    settle();
    pressGuest();
    // The request reaches the server in real time; the game's clock stands still meanwhile.
    test_support::pollUntil([this] { return server_.accepted() != 0; },
                            [this] {
                                curl_.poll();
                                server_.acceptWaiting();
                            },
                            std::chrono::seconds(5));
    ASSERT_EQ(server_.accepted(), 1u);
    ASSERT_TRUE(overlayShows());
    const std::string warning = text(22);

    for (int s = 1; s <= 25; ++s) {
        second();
    }
    EXPECT_NE(shownMessage(), warning) << "no warning before 26 s";
    EXPECT_TRUE(overlayShows());
    second();
    EXPECT_EQ(shownMessage(), warning) << "the warning at 26 s";
    for (int s = 27; s <= 35; ++s) {
        second();
    }
    EXPECT_TRUE(overlayShows());
    EXPECT_EQ(curl_.pendingCount(), 1u);
    second();
    EXPECT_FALSE(overlayShows()) << "the sign-out at 36 s closes the overlay";
    second();
    ASSERT_FALSE(navigator.moves.empty());
    EXPECT_EQ(navigator.moves.back(),
              std::make_pair(std::string("login"), SectionDirection::RIGHT));
    EXPECT_EQ(curl_.pendingCount(), 1u) << "the request is still open after the sign-out";

    // The last guard, two minutes after the request, ends it.
    while (rt::Clock::main().now() < 125000) {
        second();
    }
    EXPECT_EQ(curl_.pendingCount(), 0u);
}

}  // namespace
}  // namespace login_test
