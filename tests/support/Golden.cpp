/*
 * Draws stages without a window and judges the frames in two ways: pixel for pixel against the
 * plain painter, or within limits against a stored image. The golden check reads its limits from a
 * data file beside the image, and a known failure noted there turns the verdict round. In update
 * mode it writes the image instead of comparing. Drawing loads the packaged fonts first, so text
 * comes out with the same faces in each test.
 */
#include "support/Golden.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "runtime/image/Picture.h"
#include "runtime/raster/Fonts.h"
#include "runtime/render/Compositor.h"
#include "runtime/render/Painter.h"
#include "support/ImageCompare.h"

namespace fs = std::filesystem;

namespace {

struct GoldenLimits {
    test_support::ImageMatch match;
    /// Why the frame is known not to match yet; empty when it must match.
    std::string knownFailure;
};

// A missing file gives the default limits and a missing key keeps its default, so a data file may
// name only what it changes. Text that is not valid JSON makes the parser throw.
GoldenLimits readLimits(const fs::path& file) {
    GoldenLimits limits;
    std::ifstream in(file);
    if (!in) {
        return limits;
    }
    nlohmann::json data = nlohmann::json::parse(in);
    limits.match.tolerance = data.value("tolerance", limits.match.tolerance);
    limits.match.outlierShare = data.value("outlierShare", limits.match.outlierShare);
    limits.knownFailure = data.value("knownFailure", "");
    return limits;
}

// An existing file is left alone, so limits and known failures set by hand survive a rewrite of
// the image.
void writeDefaultLimits(const fs::path& file) {
    if (fs::exists(file)) {
        return;
    }
    GoldenLimits limits;
    // The ordered variant keeps the keys in this order in the file; the plain json type would sort
    // them.
    nlohmann::ordered_json data = {{"tolerance", limits.match.tolerance},
                                   {"outlierShare", limits.match.outlierShare},
                                   {"knownFailure", ""}};
    std::ofstream(file) << data.dump(2) << "\n";
}

bool updating() {
    const char* update = std::getenv("ZQ_UPDATE_GOLDEN");
    return update && std::string_view(update) == "1";
}

/// Writes `image` to `path` in the build's output folder, making the folder first.
void saveOutput(const rt::BitmapData& image, const fs::path& path) {
    fs::create_directories(path.parent_path());
    rt::Picture::savePng(image, path.string());
}

}  // namespace

void loadPackageFonts() {
    if (!rt::Fonts::loaded()) {
        rt::Fonts::load(std::string(ZQ_PACKAGE_DIR) + "/fonts");
    }
}

rt::Ref<rt::BitmapData> renderStage(rt::Stage& stage) {
    loadPackageFonts();
    rt::Compositor compositor;
    compositor.render(stage);
    // The returned reference keeps the frame alive after the local compositor is gone.
    return compositor.frameRef();
}

testing::AssertionResult matchesAFullDrawing(const rt::BitmapData& frame, rt::Stage& stage) {
    loadPackageFonts();
    // The plain painter over the compositor's background: none of the compositor's shortcuts
    // (opaque covers, direct copies, culling, kept layers), which a fresh compositor would take
    // as well.
    cairo_surface_t* full =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.width(), frame.height());
    cairo_t* cr = cairo_create(full);
    const std::uint32_t rgb = rt::Compositor().background();
    // Cairo takes channels from 0 to 1, so each byte is divided by 255: 0xFF becomes 1.0.
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
    rt::Painter(cr).paintContent(stage);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly, as drawing may still be pending.
    cairo_surface_flush(full);
    const auto* pixels = cairo_image_surface_get_data(full);
    const int stride = cairo_image_surface_get_stride(full);
    testing::AssertionResult result = testing::AssertionSuccess();
    for (int y = 0; y < frame.height() && result; ++y) {
        // The stride counts bytes, so it is added before the cast. Each ARGB32 pixel is one 32-bit
        // word in native byte order, with colours premultiplied by alpha; over the opaque
        // background, ordinary drawing leaves alpha at 0xFF, where premultiplied and plain values
        // are equal.
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + y * stride);
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.getPixel32(x, y) != row[x]) {
                result = testing::AssertionFailure()
                         << "at " << x << "," << y << ": " << std::hex << frame.getPixel32(x, y)
                         << " drawn, " << row[x] << " in full";
                break;
            }
        }
    }
    // Comes after the comparison because the pixel pointer belongs to the surface.
    cairo_surface_destroy(full);
    return result;
}

testing::AssertionResult matchesGolden(const rt::BitmapData& frame, const std::string& name) {
    fs::path golden = fs::path(ZQ_GOLDEN_DIR) / (name + ".png");
    fs::path limitsFile = fs::path(ZQ_GOLDEN_DIR) / (name + ".json");
    fs::path actualPath = fs::path(ZQ_GOLDEN_OUT_DIR) / (name + ".actual.png");
    fs::path diffPath = fs::path(ZQ_GOLDEN_OUT_DIR) / (name + ".diff.png");
    // Pictures from an earlier run are removed first, so any found afterwards belong to this one.
    // Removing a file that does not exist is no error.
    fs::remove(actualPath);
    fs::remove(diffPath);
    if (updating()) {
        fs::create_directories(golden.parent_path());
        writeDefaultLimits(limitsFile);
        if (!rt::Picture::savePng(frame, golden.string())) {
            return testing::AssertionFailure() << "cannot write " << golden;
        }
        return testing::AssertionSuccess() << "rewrote " << golden;
    }
    rt::Ref<rt::BitmapData> expected = rt::Picture::load(golden.string());
    // Returns before the limits are read, so a known failure does not excuse a missing golden.
    if (!expected) {
        saveOutput(frame, actualPath);
        return testing::AssertionFailure()
               << "no golden image " << golden << " (ZQ_UPDATE_GOLDEN=1 writes it)";
    }
    GoldenLimits limits = readLimits(limitsFile);
    testing::AssertionResult result = testing::AssertionSuccess();
    // Images of different sizes are not compared, so only the actual frame is saved and no
    // difference picture.
    if (expected->width() != frame.width() || expected->height() != frame.height()) {
        saveOutput(frame, actualPath);
        result = testing::AssertionFailure()
                 << name << ": size " << frame.width() << "x" << frame.height() << ", golden "
                 << expected->width() << "x" << expected->height();
    } else {
        test_support::ImageDifference difference =
            test_support::compareImages(frame, *expected, limits.match);
        if (!difference.matches()) {
            saveOutput(frame, actualPath);
            saveOutput(*difference.diff, diffPath);
            result = testing::AssertionFailure()
                     << name << ": " << difference.differing << " pixels differ ("
                     << difference.allowed << " allowed; largest channel difference "
                     << difference.worst << "); see " << actualPath << " and " << diffPath;
        }
    }
    // From here a noted failure reverses the outcome: a match fails, so that the note gets
    // cleared, while a mismatch is printed and passes.
    if (limits.knownFailure.empty()) {
        return result;
    }
    if (result) {
        return testing::AssertionFailure()
               << name << " matches now: clear \"knownFailure\" in " << limitsFile;
    }
    std::cout << "known failure of " << name << " (" << limits.knownFailure
              << "): " << result.message() << "\n";
    return testing::AssertionSuccess();
}
