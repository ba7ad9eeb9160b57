// The play command's ports come from ZQ_HTTP_PORT and ZQ_RTMP_PORT; a port that is taken or
// not a port number is reported at once, before any build starts.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "e2e/support/Process.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

/// A loopback port held by the test for as long as the object lives: listening, so that it
/// answers as a taken port, or only bound, so that it stays free for the script and no other
/// program takes it meanwhile.
class HeldPort {
  public:
    explicit HeldPort(bool listening = true) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            (listening && ::listen(fd_, 4) != 0) ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("cannot hold a loopback port");
        }
        port_ = ntohs(address.sin_port);
    }
    ~HeldPort() { ::close(fd_); }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    std::string port() const { return std::to_string(port_); }

  private:
    int fd_ = -1;
    int port_ = 0;
};

struct Refusal {
    std::string variable;
    std::string value;  // empty: a port the test holds
    int status;
    std::string message;  // "{port}" stands for the held port
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.variable << "=" << (refusal.value.empty() ? "(taken)" : refusal.value);
}

class PlayCommandPortsTest : public testing::TestWithParam<Refusal> {};

TEST_P(PlayCommandPortsTest, ARefusedPortIsReportedBeforeTheBuild) {
    HeldPort held;
    const Refusal& refusal = GetParam();
    const std::string value = refusal.value.empty() ? held.port() : refusal.value;
    std::string message = refusal.message;
    if (auto at = message.find("{port}"); at != std::string::npos) {
        message.replace(at, 6, held.port());
    }
    // The other port is a free one, never the default that something on the machine may hold.
    HeldPort otherPort(false);
    const std::string other = refusal.variable == "ZQ_HTTP_PORT" ? "ZQ_RTMP_PORT" : "ZQ_HTTP_PORT";
    Process play({{"/bin/bash", ZQ_PLAY_SCRIPT},
                  {refusal.variable + "=" + value, other + "=" + otherPort.port()},
                  {}});
    EXPECT_EQ(play.wait(30s), refusal.status) << play.output();
    EXPECT_NE(play.output().find(message), std::string::npos) << play.output();
    EXPECT_EQ(play.output().find("Building"), std::string::npos) << "no build was started";
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PlayCommandPortsTest,
    testing::Values(
        Refusal{"ZQ_HTTP_PORT", "", 1,
                "Port {port} on 127.0.0.1 is taken by another program; choose another with "
                "ZQ_HTTP_PORT=PORT."},
        Refusal{"ZQ_RTMP_PORT", "", 1,
                "Port {port} on 127.0.0.1 is taken by another program; choose another with "
                "ZQ_RTMP_PORT=PORT."},
        Refusal{"ZQ_HTTP_PORT", "80a", 2,
                "ZQ_HTTP_PORT must be a port number from 1 to 65535, not \"80a\"."},
        Refusal{"ZQ_RTMP_PORT", "70000", 2,
                "ZQ_RTMP_PORT must be a port number from 1 to 65535, not \"70000\"."}),
    [](const auto& info) {
        return info.param.variable.substr(3, 4) + (info.param.value.empty() ? "Taken" : "Invalid");
    });

}  // namespace
}  // namespace e2e
