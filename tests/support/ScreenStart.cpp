/*
 * Brings up the surroundings a screen needs without a window: host, device, CORE, settings, style
 * sheet, fonts and texts. openScreen() comes first, then loadStartupData(), and the model is
 * started by the caller.
 */
#include "support/ScreenStart.h"

#include <pugixml.hpp>

#include "framework/CORE.h"
#include "framework/Device.h"
#include "framework/StyleManager.h"
#include "framework/TivelCore.h"
#include "runtime/core/Package.h"
#include "runtime/host/HostInfo.h"
#include "runtime/image/PictureView.h"
#include "support/PackageData.h"

namespace test_support {

std::unique_ptr<rt::HeadlessHost> openScreen(int width, int height, const std::string& os) {
    auto host = std::make_unique<rt::HeadlessHost>(width, height);
    // The host's details are in place before the device is detected, since the measuring is to see
    // this screen and not the one of an earlier test.
    rt::HostInfo::current() = {os, width, height};
    Device::detectDevice();
    CORE::resetForTests(host->stageRef());
    return host;
}

LaunchParameters nowhereSettings() {
    return {{"API_URL", "http://127.0.0.1:9/api"},
            {"RED5_URL", "rtmp://127.0.0.1:9/zulmo"},
            {"RED5_REMOTE_URL", "http://127.0.0.1:9/gw"}};
}

void loadStartupData(const LaunchParameters& settings) {
    // An empty document, so that only the launch settings supply values here.
    pugi::xml_document none;
    TivelCore::properties().applySettings(none, settings);
    // A style sheet that cannot be read counts as an empty one and does not stop the start.
    StyleManager::init(rt::Package::readText("assets/StyleSheet.css").value_or(""));
    loadAppFonts();
    loadAppTexts();
}

void addBackground(const rt::Stage& stage) {
    auto background = rt::make<rt::PictureView>();
    background->load(rt::Package::path("storage/images/background.png"), rt::PictureScale::COVER,
                     stage.stageWidth(), stage.stageHeight());
    CORE::addObjectToLevel(background, CORE::LEVEL_1, "back");
}

}  // namespace test_support
