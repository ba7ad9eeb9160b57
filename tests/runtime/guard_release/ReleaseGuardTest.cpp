// A release build drops an error that escapes a callback as a debug build does, and writes it
// on standard error too: a run stuck on a blank screen says why.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runtime/core/Guard.h"

namespace rt {
namespace {

TEST(ReleaseGuard, AnEscapedErrorIsWrittenOnStandardError) {
    testing::internal::CaptureStderr();
    const bool ran = guarded([] { throw std::out_of_range("vector::_M_range_check"); });
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ran);
    EXPECT_EQ(console, "Uncaught error: vector::_M_range_check\n");
}

}  // namespace
}  // namespace rt
