#pragma once
// Locale-aware number text for scores and counts: ICU's neutral (root) locale, digit grouping,
// no fraction digits, so 1234567 reads "1,234,567".

#include <cstdint>
#include <string>

namespace rt {

class NumberFormat {
  public:
    static std::string formatInteger(std::int64_t value);
    /// Rounded to a whole number first (half to even, as ICU rounds).
    static std::string formatNumber(double value);
};

}  // namespace rt
