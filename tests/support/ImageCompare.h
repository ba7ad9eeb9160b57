#pragma once
// The one picture comparison of the tests: every channel, alpha included, within a tolerance,
// and a share of outlier pixels allowed to differ more.

#include <gtest/gtest.h>

#include <string>

#include "runtime/display/BitmapData.h"

namespace test_support {

struct ImageMatch {
    /// Where `expected` lies in `actual`.
    int left = 0;
    int top = 0;
    /// The largest channel difference that still counts as the same pixel.
    int tolerance = 3;
    /// The share of pixels (0 to 1) that may differ more.
    double outlierShare = 0.0;
};

struct ImageDifference {
    long differing = 0;
    long allowed = 0;
    /// The largest channel difference found.
    int worst = 0;
    /// Differing pixels in red over a faded copy of the compared part of `actual`.
    rt::Ref<rt::BitmapData> diff;

    bool matches() const { return differing <= allowed; }
};

/// Compares the part of `actual` under `expected`; throws when `expected` does not fit there.
ImageDifference compareImages(const rt::BitmapData& actual, const rt::BitmapData& expected,
                              const ImageMatch& match);

/// compareImages as an assertion; on a mismatch the difference picture goes to `diffPath`.
testing::AssertionResult imagesMatch(const rt::BitmapData& actual, const rt::BitmapData& expected,
                                     const ImageMatch& match, const std::string& diffPath);

}  // namespace test_support
