#pragma once
// A started game on a headless screen for the home screen: device measured from the screen,
// the package's style sheet, fonts, texts and art, a started model whose network, store and
// game-server link are fakes, the real navigator with stand-ins for every screen but home and
// quiz, a recording message bar, and the clock at 0, stepped by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/INotification.h"
#include "framework/SectionDirection.h"
#include "framework/SectionFlow.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "runtime/core/Clock.h"
#include "runtime/core/NativeApplication.h"
#include "runtime/core/Package.h"
#include "runtime/host/HeadlessHost.h"
#include "runtime/image/PictureView.h"
#include "runtime/raster/Fonts.h"
#include "services/Red5Conn.h"
#include "support/ProcessReset.h"
#include "support/RecordingNotification.h"
#include "support/ScreenFixture.h"
#include "support/SlidingSection.h"
#include "view/game/online/Game.h"
#include "view/sections/home/HomeSection.h"
#include "view/sections/quiz/QuizSection.h"

namespace home_test {

using test_support::Elsewhere;
using test_support::RecordingNotification;

class HomeFixture : public test_support::ScreenFixture {
  protected:
    void SetUp() override { startOn(320, 480); }

    /// Starts afresh on a screen `width` by `height` pixels, the player signed in.
    void startOn(int width, int height) {
        startGame(
            {.width = width,
             .height = height,
             .beforeModel = [this] { useMoreServices(); },
             .widgets = [this] { notification = addWidget<RecordingNotification>("notification"); },
             .sections = declareSections,
             .player = signIn});
    }

    /// Shows the home screen first and lets it arrive.
    void arriveHome() { go("home", SectionDirection::NORMAL); }

    /// Where a derived fixture puts stand-ins in place of more services, before the model starts.
    virtual void useMoreServices() {}

    /// A quick horizontal drag across the carousel's band, in stage pixels.
    void swipe(double fromX, double toX) {
        const double y = (bandTop() + 30) * Device::fratio;
        host().press(fromX, y);
        step(50);
        host().release(toX, y);
    }
    /// The band's top in design units: the logo, its separator and their gaps above it.
    static int bandTop() { return 75 + Device::extra(5); }
    HomeSection& home() { return *CORE::getSection<HomeSection>(); }
    UserController& userController() { return *MainModel::instance().userController; }

    /// The stage point of a point in home's device units.
    static rt::Point onStage(double x, double y) { return {x * Device::ratio, y * Device::ratio}; }

    rt::Ref<RecordingNotification> notification;

  private:
    static void declareSections() {
        CORE::declareSection<HomeSection>(CORE::LEVEL_2, "home");
        CORE::declareSection<QuizSection>(CORE::LEVEL_2, "quiz");
        CORE::declareSection<Elsewhere<0>>(CORE::LEVEL_2, "login");
        CORE::declareSection<Elsewhere<1>>(CORE::LEVEL_3, "profile");
        CORE::declareSection<Elsewhere<2>>(CORE::LEVEL_3, "leagues");
        CORE::declareSection<Elsewhere<3>>(CORE::LEVEL_3, "topplayers");
    }

    static void signIn(UserModel& player) {
        player.id = 77;
        player.name = "Ana Sousa";
        player.score = 4520;
        player.level = 3;
        player.ranking = 1234;
        player.jokers = 2;
        player.type = UserController::GUEST;
        player.userLoggedIn = true;
        player.userLogingIn = false;
    }
};

}  // namespace home_test
