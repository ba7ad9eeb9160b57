#pragma once
// A screen of a given size for the shared widgets: device measured from it, bus, core, model
// and sheet fresh, the package's style sheet, fonts and texts in, a stand-in navigator, and
// the clock and the tweens at 0, driven by hand.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controllers/UserController.h"
#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/StyleManager.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/SectionNavigator.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Package.h"
#include "runtime/core/Tween.h"
#include "runtime/display/Stage.h"
#include "runtime/host/HostInfo.h"
#include "runtime/raster/Fonts.h"
#include "support/FakeEncryptedStore.h"
#include "support/PackageData.h"
#include "support/ProcessReset.h"
#include "support/StubNavigator.h"
#include "view/game/online/Game.h"

namespace widgets_test {

class WidgetFixture : public testing::Test {
  protected:
    void SetUp() override { useScreen(320, 480); }

    void TearDown() override {
        if (stage) {
            stage->removeChildren();
        }
        test_support::resetProcessState();
    }

    /// Starts afresh on a screen `width` by `height` pixels.
    void useScreen(int width, int height) {
        test_support::resetProcessState();
        rt::HostInfo::current() = {"Linux", width, height};
        Device::detectDevice();
        stage = rt::make<rt::Stage>(width, height);
        CORE::resetForTests(stage);
        StyleManager::init(rt::Package::readText("assets/StyleSheet.css").value_or(""));
        test_support::loadAppFonts();
        MainModel::resetForTests();
        test_support::loadAppTexts();
        MainModel& model = MainModel::instance();
        model.userController = rt::make<UserController>();
        model.userModel = rt::Ref<UserModel>(&model.userController->userModel());
        SectionNavigator::setMain(&navigator);
        rt::EncryptedStore::setMain(&store);  // a sign-out clears stored items
        Game::currGameType = 2;
    }

    /// Moves the clock to `ms` (running what is due on the way), then steps the tweens.
    static void at(rt::Millis ms) {
        rt::Clock::main().advanceTo(ms);
        rt::Tweener::main().update();
    }

    /// Moves the clock to `ms` in frames of 1000/60 ms, stepping the tweens each frame.
    static void runTo(rt::Millis ms) {
        while (rt::Clock::main().now() < ms) {
            at(std::min<rt::Millis>(ms, rt::Clock::main().now() + 1000 / 60));
        }
    }

    /// A press and a release at a stage point.
    void tap(double x, double y) {
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }

    rt::Ref<rt::Stage> stage;
    test_support::StubNavigator navigator{"", true};
    rt::FakeEncryptedStore store;

  private:
};

}  // namespace widgets_test
