/*
 * Paints the header strip and wires its controls, each an icon plus a wider invisible press area
 * running the same callback. The callbacks hold copies of their values and call static methods.
 * back() and settings() share the stack CORE::backSection: settings() pushes a section name and
 * back() pops one to go there.
 */
#include "view/components/TopBar.h"

#include <cmath>

#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/ILoading.h"
#include "framework/SectionDirection.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/SectionNavigator.h"

namespace {

constexpr int MARGIN = 14;
constexpr int CONTROL_TOP = 16;
constexpr int BACK_AREA_WIDTH = 144;
constexpr int SETTINGS_RIGHT = 85;
constexpr int SETTINGS_AREA_WIDTH = 142;

/// A press area that shows nothing, up or down.
rt::Ref<rt::BitmapData> clearArea(int width, int height) {
    // Transparency is on and the fill is 0, so the bitmap has a size to press but no visible
    // pixel.
    return rt::make<rt::BitmapData>(width * Device::f, height * Device::f, true, 0);
}

}  // namespace

TopBar::TopBar(CanvasControl& canvas, const std::string& backSection, unsigned option,
               std::optional<ZulmoEvent> backCallback) {
    const int f = Device::f;
    auto strip = rt::make<rt::BitmapData>(static_cast<int>(CORE::stageWidthDevice()), height() * f,
                                          false, 0xFF000000 | Colors::navGray);
    canvas.drawBitmap(0, 0, *strip);

    auto onBack = [backSection, callback = std::move(backCallback)](const EventData&) {
        back(backSection, callback);
    };
    canvas.createSheetButton(MARGIN * f, CONTROL_TOP * f, R::btBack, R::btBack, onBack);
    auto backArea = clearArea(BACK_AREA_WIDTH, height());
    canvas.createBitmapButton(0, 0, backArea, backArea, onBack);

    if (option != SETTINGS) {
        return;
    }
    // Right-hand positions are worked out in design units and scaled last: a width of 320 puts the
    // icon at 235 * f and its press area at 178 * f.
    const int width = static_cast<int>(std::trunc(CORE::stageWidthDef()));
    auto onSettings = [](const EventData&) { settings(); };
    canvas.createSheetButton((width - SETTINGS_RIGHT) * f, CONTROL_TOP * f, R::btSettings,
                             R::btSettings, onSettings);
    auto settingsArea = clearArea(SETTINGS_AREA_WIDTH, height());
    canvas.createBitmapButton((width - SETTINGS_AREA_WIDTH) * f, 0, settingsArea, settingsArea,
                              onSettings);
}

void TopBar::back(const std::string& backSection, const std::optional<ZulmoEvent>& callback) {
    if (callback) {
        // A copy is dispatched, since the stored event is const and serves later presses too.
        ZulmoEvent event(*callback);
        CentralEventSystem::singleton().dispatchEvent(event);
    }
    const rt::DisplayObject* overlay = CORE::getObject("loading");
    if (overlay && overlay->visible()) {
        MainModel::loading().hide();
    }
    // The name is only tested for being empty; the target comes from the stack, or is home once
    // the stack has run out.
    if (backSection.empty()) {
        return;
    }
    std::string target = "home";
    if (!CORE::backSection.empty()) {
        target = CORE::backSection.back();
        CORE::backSection.pop_back();
    }
    SectionNavigator::main().gotoSection(target, SectionDirection::RIGHT);
}

void TopBar::settings() {
    // Left on top of the stack, this entry makes the next back() that uses the stack lead to
    // profile, whatever screen the header was on.
    CORE::backSection.push_back("profile");
    SectionNavigator::main().gotoSection("username", SectionDirection::LEFT);
}
