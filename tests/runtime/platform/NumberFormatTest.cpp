/*
 * Checks number formatting with commas between groups of three digits, for integers and for
 * doubles rounded to whole numbers.
 */
#include "runtime/platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace rt {
namespace {

// -999 must not gain a comma after its sign. The minimum is a case of its own, since its positive
// counterpart does not fit in int64_t.
TEST(NumberFormatTest, IntegersAreGroupedByThousands) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1234567, "-1,234,567"},
        {-999, "-999"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(NumberFormat::formatInteger(value), text) << value;
    }
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
TEST(NumberFormatTest, FractionsAreRoundedAway) {
    const std::pair<double, const char*> cases[] = {
        {1234567.0, "1,234,567"}, {1234.4, "1,234"}, {1234.6, "1,235"}, {2.5, "2"}, {3.5, "4"},
        {-1500.7, "-1,501"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(NumberFormat::formatNumber(value), text) << value;
    }
}

}  // namespace
}  // namespace rt
