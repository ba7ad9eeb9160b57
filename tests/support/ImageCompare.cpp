/*
 * Compares a picture with the equally large part of another at a given offset. Each pixel is
 * reduced to its largest channel difference, which decides whether it counts as differing and how
 * it is painted in the difference picture. imagesMatch() wraps this as a test assertion.
 */
#include "support/ImageCompare.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "runtime/image/Picture.h"

namespace test_support {

namespace {

// The shifts 0, 8, 16 and 24 visit all four channels. For 0xFF102030 and 0xFF152130 the distances
// are 0, 1, 5 and 0, so the result is 5.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Converted to int before subtracting, as an unsigned difference would wrap round.
        worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    }
    return worst;
}

std::uint32_t faded(std::uint32_t pixel) {
    std::uint32_t grey = ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) / 3;
    // Squeezes grey 0 to 255 into 192 to 255, pale enough for the red pixels to stand out.
    std::uint32_t light = 0xC0 + grey / 4;
    return 0xFF000000 | light << 16 | light << 8 | light;
}

}  // namespace

ImageDifference compareImages(const rt::BitmapData& actual, const rt::BitmapData& expected,
                              const ImageMatch& match) {
    if (match.left < 0 || match.top < 0 || match.left + expected.width() > actual.width() ||
        match.top + expected.height() > actual.height()) {
        throw std::invalid_argument("the expected picture does not fit in the actual one");
    }
    ImageDifference result;
    result.diff = rt::make<rt::BitmapData>(expected.width(), expected.height(), false, 0xFFFFFFFF);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            std::uint32_t pixel = actual.getPixel32(match.left + x, match.top + y);
            int d = channelDistance(pixel, expected.getPixel32(x, y));
            result.worst = std::max(result.worst, d);
            // A distance equal to the tolerance still counts as the same pixel.
            bool differs = d > match.tolerance;
            result.differing += differs;
            result.diff->setPixel32(x, y, differs ? 0xFFFF0000 : faded(pixel));
        }
    }
    // The cast rounds down: a share of 0.01 of 15 by 10 pixels is 1.5, so 1 may differ.
    result.allowed = static_cast<long>(match.outlierShare * expected.width() * expected.height());
    return result;
}

testing::AssertionResult imagesMatch(const rt::BitmapData& actual, const rt::BitmapData& expected,
                                     const ImageMatch& match, const std::string& diffPath) {
    // Checked ahead of compareImages() so that a bad fit becomes a failed assertion with its
    // numbers instead of an exception.
    if (match.left < 0 || match.top < 0 || match.left + expected.width() > actual.width() ||
        match.top + expected.height() > actual.height()) {
        return testing::AssertionFailure()
               << "a " << expected.width() << "x" << expected.height() << " picture at ("
               << match.left << ", " << match.top << ") does not fit in " << actual.width() << "x"
               << actual.height();
    }
    ImageDifference difference = compareImages(actual, expected, match);
    if (difference.matches()) {
        return testing::AssertionSuccess();
    }
    rt::Picture::savePng(*difference.diff, diffPath);
    return testing::AssertionFailure()
           << difference.differing << " pixels differ (" << difference.allowed
           << " allowed; largest channel difference " << difference.worst << "); see " << diffPath;
}

}  // namespace test_support
