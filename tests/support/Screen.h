#pragma once
// A screen size in pixels: the parameter of the tests drawn at several sizes.

#include <ostream>

namespace test_support {

struct Screen {
    int width;
    int height;
};

inline void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.width << " x " << screen.height;
}

}  // namespace test_support
