#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "runtime/net/NetLoop.h"

namespace rt {
namespace {

TEST(NetLoop, PollRunsReadyWorkEveryFrameWithoutBlocking) {
    int runs = 0;
    for (int frame = 0; frame < 3; ++frame) {
        // Each frame's poll empties the context, which stops it; the next must still run.
        asio::post(NetLoop::context(), [&] { ++runs; });
        EXPECT_EQ(NetLoop::poll(), 1u);
        EXPECT_EQ(runs, frame + 1);
    }
    EXPECT_EQ(NetLoop::poll(), 0u);
}

}  // namespace
}  // namespace rt
