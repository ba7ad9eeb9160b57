/*
 * Checks that SecureRandom::uniform(n) stays below n and can reach each value from 0 to n - 1, and
 * that bounds 0 and 1 both give 0.
 */
#include "runtime/platform/SecureRandom.h"

#include <gtest/gtest.h>

#include <array>

namespace rt {
namespace {

TEST(SecureRandomTest, UniformStaysBelowTheBoundAndReachesEveryValue) {
    std::array<int, 58> seen{};
    // Each of the 58 values is expected about 345 times, so a count of zero cannot plausibly be
    // chance.
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t value = SecureRandom::uniform(58);
        ASSERT_LT(value, 58u);
        ++seen[value];
    }
    for (std::size_t value = 0; value < seen.size(); ++value) {
        EXPECT_GT(seen[value], 0) << value;
    }
}

TEST(SecureRandomTest, DegenerateBoundsGiveZero) {
    EXPECT_EQ(SecureRandom::uniform(0), 0u);
    EXPECT_EQ(SecureRandom::uniform(1), 0u);
}

}  // namespace
}  // namespace rt
