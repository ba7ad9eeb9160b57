// The HTTP server's own behaviour: its port and its stop.

#include <gtest/gtest.h>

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
    server.run();  // returns at once instead of serving
}

}  // namespace
}  // namespace devserver::test
