#include "support/Golden.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "runtime/render/Compositor.h"
#include "runtime/render/Fonts.h"
#include "runtime/render/Picture.h"

namespace {

int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int d = std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

/// Differing pixels in red over a faded copy of the actual frame.
rt::Ref<rt::BitmapData> diffImage(const rt::BitmapData& actual, const rt::BitmapData& golden,
                                  int tolerance) {
    auto diff = rt::make<rt::BitmapData>(actual.width(), actual.height(), false, 0xFFFFFFFF);
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            std::uint32_t a = actual.getPixel32(x, y);
            if (channelDistance(a, golden.getPixel32(x, y)) > tolerance) {
                diff->setPixel32(x, y, 0xFFFF0000);
            } else {
                std::uint32_t grey = ((a >> 16 & 0xFF) + (a >> 8 & 0xFF) + (a & 0xFF)) / 3;
                std::uint32_t faded = 0xC0 + grey / 4;
                diff->setPixel32(x, y, 0xFF000000 | faded << 16 | faded << 8 | faded);
            }
        }
    }
    return diff;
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
    return compositor.frameRef();
}

testing::AssertionResult matchesGolden(const rt::BitmapData& frame, const std::string& name,
                                       int tolerance) {
    namespace fs = std::filesystem;
    fs::path golden = fs::path(ZQ_GOLDEN_DIR) / (name + ".png");
    fs::path actualPath = fs::path(ZQ_GOLDEN_DIR) / (name + ".actual.png");
    fs::path diffPath = fs::path(ZQ_GOLDEN_DIR) / (name + ".diff.png");
    const char* update = std::getenv("ZQ_UPDATE_GOLDEN");
    if (update && std::string_view(update) == "1") {
        fs::create_directories(golden.parent_path());
        fs::remove(actualPath);
        fs::remove(diffPath);
        if (!rt::Picture::savePng(frame, golden.string())) {
            return testing::AssertionFailure() << "cannot write " << golden;
        }
        return testing::AssertionSuccess() << "rewrote " << golden;
    }
    rt::Ref<rt::BitmapData> expected = rt::Picture::load(golden.string());
    if (!expected) {
        fs::create_directories(golden.parent_path());
        rt::Picture::savePng(frame, actualPath.string());
        return testing::AssertionFailure()
               << "no golden image " << golden << " (ZQ_UPDATE_GOLDEN=1 writes it)";
    }
    if (expected->width() != frame.width() || expected->height() != frame.height()) {
        rt::Picture::savePng(frame, actualPath.string());
        return testing::AssertionFailure()
               << name << ": size " << frame.width() << "x" << frame.height() << ", golden "
               << expected->width() << "x" << expected->height();
    }
    long differing = 0;
    int worst = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            int d = channelDistance(frame.getPixel32(x, y), expected->getPixel32(x, y));
            worst = std::max(worst, d);
            differing += d > tolerance;
        }
    }
    if (differing == 0) {
        fs::remove(actualPath);
        fs::remove(diffPath);
        return testing::AssertionSuccess();
    }
    rt::Picture::savePng(frame, actualPath.string());
    rt::Picture::savePng(*diffImage(frame, *expected, tolerance), diffPath.string());
    return testing::AssertionFailure()
           << name << ": " << differing << " pixels differ (largest channel difference " << worst
           << "); see " << actualPath << " and " << diffPath;
}
