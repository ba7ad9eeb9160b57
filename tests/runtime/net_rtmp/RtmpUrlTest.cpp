/*
 * Checks how RtmpUrl::parse splits an address into host, port and application, and which addresses
 * it refuses.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/net/RtmpUrl.h"

namespace rt {
namespace {

// A missing port becomes 1935, the scheme ignores case, IPv6 brackets are dropped from the host,
// and the application keeps its inner slash. `tcUrl` stays exactly as given.
TEST(RtmpUrl, TakesHostPortAndApplication) {
    struct Case {
        std::string url;
        std::string host;
        std::uint16_t port;
        std::string app;
    };
    const std::vector<Case> cases = {
        {"rtmp://game.zulmo.com/zulmo", "game.zulmo.com", 1935, "zulmo"},
        {"rtmp://127.0.0.1:19350/zulmo", "127.0.0.1", 19350, "zulmo"},
        {"RTMP://host/app/instance", "host", 1935, "app/instance"},
        {"rtmp://[::1]:2000/zulmo", "::1", 2000, "zulmo"},
        {"rtmp://host", "host", 1935, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<RtmpUrl> url = RtmpUrl::parse(c.url);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->app, c.app);
        EXPECT_EQ(url->tcUrl, c.url);
    }
}

// Port 0 and 65536 lie just outside the valid range, and "12x" must not be read as 12.
TEST(RtmpUrl, RefusesWhatCannotBeConnectedTo) {
    for (const char* url :
         {"", "http://host/app", "rtmp://", "rtmp:///app", "rtmp://host:/app", "rtmp://host:0/app",
          "rtmp://host:65536/app", "rtmp://host:12x/app", "rtmp://[::1/app"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(RtmpUrl::parse(url));
    }
}

}  // namespace
}  // namespace rt
