#pragma once
// Compares a part of one picture with another picture, within a per-channel tolerance and a
// share of pixels allowed to differ; on a mismatch a difference picture is written.

#include <gtest/gtest.h>

#include <string>

#include "runtime/display/BitmapData.h"

namespace e2e {

struct ImageMatch {
    /// Where `expected` lies in `actual`.
    int left = 0;
    int top = 0;
    /// The largest channel difference that still counts as the same pixel.
    int tolerance = 8;
    /// The share of pixels (0 to 1) that may differ more.
    double allowedShare = 0.002;
    /// Where the difference picture goes on a mismatch.
    std::string diffPath;
};

testing::AssertionResult imagesMatch(const rt::BitmapData& actual, const rt::BitmapData& expected,
                                     const ImageMatch& match);

}  // namespace e2e
