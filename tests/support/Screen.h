#pragma once
// A screen size in pixels: the parameter of the tests drawn at several sizes.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace test_support {

struct Screen {
    int width;
    int height;
};

inline void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.width << "x" << screen.height;
}

// Names a size test "320x480", so test names carry no spaces (ctest's cost data splits on them).
inline std::string ScreenName(const testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace test_support
