/*
 * Checks which addresses XdgLinkOpener accepts and how it starts the program that opens them. The
 * fixture swaps the process start for a lambda that records the argument list and returns a preset
 * result, so the open() tests launch nothing. The last test calls spawnDetached directly and does
 * start real processes.
 */
#include "runtime/platform/XdgLinkOpener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rt {
namespace {

// The scheme is matched regardless of case and from the first character, so a leading space fails;
// a newline further on refuses an address whose start is good.
TEST(XdgLinkOpenerTest, OnlyWebAndMailAddressesAreAllowed) {
    const std::pair<const char*, bool> cases[] = {
        {"http://www.example.com/", true},
        {"https://www.example.com/page?x=1", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:help@example.com?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"http:/missing-slash", false},
        {"httpx://example.com", false},
        {" http://leading-space.example.com", false},
        {"--help", false},
        {"", false},
        {"https://example.com/\nsecond-line", false},
    };
    for (const auto& [address, allowed] : cases) {
        EXPECT_EQ(XdgLinkOpener::isAllowed(address), allowed) << address;
    }
}

class XdgLinkOpenerSpawnTest : public ::testing::Test {
  protected:
    std::vector<std::vector<std::string>> spawned;
    // Read by the lambda at the time of the call, so a test can still change it after opener is
    // built.
    bool spawnResult = true;
    XdgLinkOpener opener{[this](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return spawnResult;
    }};
};

TEST_F(XdgLinkOpenerSpawnTest, AddressWithShellCharactersIsOneArgument) {
    const std::string address = "https://example.com/a b?x=1&y=$(rm -rf ~);`id`|cat>'f'\"";
    EXPECT_TRUE(opener.open(address));
    // ASSERT stops the test here if nothing was recorded, as the next line reads spawned[0].
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", address}));
}

TEST_F(XdgLinkOpenerSpawnTest, RefusedAddressStartsNothingAndIsReported) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(spawned.empty());
    EXPECT_THAT(console, ::testing::HasSubstr("file:///etc/passwd"));
    EXPECT_THAT(console, ::testing::HasSubstr("javascript:alert(1)"));
}

TEST_F(XdgLinkOpenerSpawnTest, FailedStartIsReported) {
    spawnResult = false;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(opener.open("https://example.com/"));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                ::testing::HasSubstr("could not be opened"));
}

TEST(XdgLinkOpenerSpawnDetachedTest, StartsProgramsFromPathWithoutWaiting) {
    EXPECT_TRUE(XdgLinkOpener::spawnDetached({"true"}));
    EXPECT_TRUE(XdgLinkOpener::spawnDetached({"true", "second call reaps the first"}));
    // A program that cannot be found must give false, although the call does not wait for a
    // started one to finish.
    EXPECT_FALSE(XdgLinkOpener::spawnDetached({"zq-no-such-program"}));
}

}  // namespace
}  // namespace rt
