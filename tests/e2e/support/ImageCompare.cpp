/*
 * Compares a smaller picture with a region of a larger one, pixel by pixel. A pixel differs when
 * its worst colour channel is beyond the tolerance, and the comparison fails when too many pixels
 * differ.
 */
#include "e2e/support/ImageCompare.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/render/Picture.h"

namespace e2e {

namespace {
// Returns the largest difference over the three low bytes; the top byte, alpha, is left out. For
// 0xFF102030 and 0x00122035 the differences are 5, 0 and 2, so the result is 5.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    }
    return worst;
}
}  // namespace

testing::AssertionResult imagesMatch(const rt::BitmapData& actual, const rt::BitmapData& expected,
                                     const ImageMatch& match) {
    // Checked first so that the loops read only pixels inside both pictures.
    if (match.left < 0 || match.top < 0 || match.left + expected.width() > actual.width() ||
        match.top + expected.height() > actual.height()) {
        return testing::AssertionFailure()
               << "a " << expected.width() << "x" << expected.height() << " picture at ("
               << match.left << ", " << match.top << ") does not fit in " << actual.width() << "x"
               << actual.height();
    }
    // Filled in during the comparison: red where pixels differ, light grey elsewhere.
    auto diff = rt::make<rt::BitmapData>(expected.width(), expected.height(), false, 0xFFFFFFFF);
    long differing = 0;
    int worst = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            int d = channelDistance(actual.getPixel32(match.left + x, match.top + y),
                                    expected.getPixel32(x, y));
            worst = std::max(worst, d);
            bool differs = d > match.tolerance;
            differing += differs;
            diff->setPixel32(x, y, differs ? 0xFFFF0000 : 0xFFE0E0E0);
        }
    }
    // The cast rounds down: 0.002 of a 320 by 480 picture is 307.2, so 307 pixels may differ and
    // 308 fail.
    const long allowed =
        static_cast<long>(match.allowedShare * expected.width() * expected.height());
    if (differing <= allowed) {
        return testing::AssertionSuccess();
    }
    if (!match.diffPath.empty()) {
        rt::Picture::savePng(*diff, match.diffPath);
    }
    return testing::AssertionFailure()
           << differing << " pixels differ (" << allowed << " allowed; largest channel difference "
           << worst << "); see " << match.diffPath;
}

}  // namespace e2e
