/*
 * Measures the host's screen once and derives the scale factors from it; the platform checks
 * search the saved description text. detectDevice must run before extra, which divides by its
 * factors and shares out the spare height.
 */
#include "framework/Device.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Resets.h"
#include "runtime/host/HostInfo.h"

void Device::detectDevice() {
    const auto& host = rt::HostInfo::current();
    name_ = host.osDescription;
    device_ = name_.find("Linux") != std::string::npos ? "ANDROID" : "IOS";
    res = rt::Point{double(host.screenWidth), double(host.screenHeight)};
    f = res->y <= BASE_HEIGHT && res->x <= BASE_WIDTH ? 1 : 2;
    // A 720x1280 screen gives f 2 and ratios 1280/960 = 1.33 and 720/640 = 1.125; the smaller
    // wins, so fratio is 2.25.
    ratioP = {res->y / (BASE_HEIGHT * f), res->x / (BASE_WIDTH * f)};
    ratioPercent = std::max(res->y / res->x, res->x / res->y) / (double(BASE_HEIGHT) / BASE_WIDTH);
    ratio = std::min(ratioP.x, ratioP.y);
    fratio = ratio * f;
}

bool Device::ios() {
    return device_ == "IOS";
}

bool Device::android() {
    return device_ == "ANDROID";
}

bool Device::IPAD() {
    return name_.find("iPad") != std::string::npos;
}

bool Device::IPHONE_PLUS() {
    return name_.find("iPhone5") != std::string::npos;
}

// The spare height is kept in pixels, with 0 meaning not yet worked out. On Android, 720x1280
// leaves 1280 - 1080 = 200, and extra(2) returns floor(200 / 2.25 / 2) = 44.
int Device::extra(int parts) {
    if (extraSaved_ == 0) {
        if (ios()) {
            extraSaved_ = IPAD() ? 8 : IPHONE_PLUS() ? 22 : 0;
        } else if (res) {
            extraSaved_ = res->y - 1.5 * res->x;
        }
    }
    // A screen wider than 2:3 is 480 design units high: it has no spare height to share.
    return std::max(0, static_cast<int>(std::floor(extraSaved_ / fratio / parts)));
}

void Device::resetForTests() {
    f = 0;
    res.reset();
    ratioP = {0, 0};
    ratio = 1;
    fratio = 1;
    ratioPercent = 1;
    name_.clear();
    device_.clear();
    extraSaved_ = 0;
}

namespace {

const rt::Resets reset{rt::ResetStage::Framework, &Device::resetForTests};

}  // namespace
