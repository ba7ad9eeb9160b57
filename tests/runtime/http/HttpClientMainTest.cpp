/*
 * Checks that HttpClient::main() gives a CurlHttpClient by default, and a replacement for as long
 * as one is set.
 */
#include "runtime/net/CurlHttpClient.h"
#include "support/FakeHttpClient.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(HttpClientMainTest, ReplacementTakesThePlaceOfTheCurlClientUntilReset) {
    EXPECT_NE(dynamic_cast<CurlHttpClient*>(&HttpClient::main()), nullptr);

    FakeHttpClient fake;
    HttpClient::setMain(&fake);
    std::string body;
    HttpClient::main().postForm(
        "http://127.0.0.1:1/api", {{"action", "getTime"}},
        [&](const HttpReply& reply) { body = reply.text(); }, nullptr);
    ASSERT_EQ(fake.pendingCount(), 1u);
    EXPECT_EQ(fake.lastSent().field("action"), "getTime");
    fake.reply("{}");
    EXPECT_EQ(body, "{}");

    // The fake is a local of this test, so it must be taken out before it is destroyed, or main()
    // would be left with a dangling client.
    HttpClient::setMain(nullptr);
    EXPECT_NE(dynamic_cast<CurlHttpClient*>(&HttpClient::main()), nullptr);
}

}  // namespace
}  // namespace rt
