// The HTTP server's own behaviour: its port and its stop.

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "DevServer.h"
#include "TestServer.h"

namespace devserver::test {
namespace {

TEST(DevServerTest, ASecondServerCannotShareTheSamePort) {
    TestServer running;
    DevServer second(
        running.api, [](const std::string&) {}, 1);
    EXPECT_THROW(second.bind("127.0.0.1", running.port()), std::runtime_error);
}

TEST(DevServerTest, AStopBeforeTheServerRunsEndsItsRun) {
    TestServer running;
    DevServer server(
        running.api, [](const std::string&) {}, 1);
    server.bind("127.0.0.1", 0);
    server.stop();
    auto run = std::async(std::launch::async, [&] { server.run(); });
    const bool ended = run.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended) {
        server.stop();  // so that a failure is reported instead of a hang
    }
    EXPECT_TRUE(ended) << "the run serves instead of returning at once";
}

}  // namespace
}  // namespace devserver::test
