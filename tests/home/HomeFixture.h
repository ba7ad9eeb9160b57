#pragma once
// A started game on a headless screen for the home screen: device measured from the screen,
// the package's style sheet, fonts, texts and art, a started model whose network, store and
// game-server link are fakes, the real navigator with stand-ins for every screen but home and
// quiz, a recording message bar, and the clock at 0, stepped by hand.

#include <gtest/gtest.h>

#include <map>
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
#include "support/FakeServices.h"
#include "support/ProcessReset.h"
#include "support/ScreenStart.h"
#include "support/SlidingSection.h"
#include "view/game/Game.h"
#include "view/sections/home/HomeSection.h"
#include "view/sections/quiz/QuizSection.h"

namespace home_test {

using test_support::Elsewhere;

class RecordingNotification : public rt::Sprite, public INotification {
  public:
    struct Notice {
        std::string message;
        int status;
        double seconds;
    };
    void notify(const std::string& message, int status, double seconds, double, bool) override {
        notices.push_back({message, status, seconds});
    }
    std::vector<Notice> notices;
};

class HomeFixture : public testing::Test, public test_support::FakeServices {
  protected:
    void SetUp() override { startOn(320, 480); }

    void TearDown() override {
        resetAll();
        host_.reset();
    }

    /// Starts afresh on a screen `width` by `height` pixels, the player signed in.
    void startOn(int width, int height) {
        resetAll();
        host_ = test_support::openScreen(width, height);
        useFakeServices();
        useMoreServices();
        test_support::loadStartupData();
        MainModel::instance().init();
        notification = rt::make<RecordingNotification>();
        CORE::addObjectToLevel(notification, CORE::LEVEL_4, "notification");
        declareSections();
        signIn();
    }

    /// Shows the home screen first and lets it arrive.
    void arriveHome() {
        CORE::gotoSection("home", SectionDirection::NORMAL);
        step(600);
    }

    /// Goes from the current screen to `path` and lets both slides end.
    void go(const std::string& path, const std::string& direction) {
        CORE::gotoSection(path, direction);
        step(600);
    }

    void step(rt::Millis ms) { host_->step(ms); }

    /// Where a derived fixture puts stand-ins in place of more services, before the model starts.
    virtual void useMoreServices() {}

    /// Keeps the payload of every later bus event of `type`.
    std::vector<EventData>& record(const std::string& type) {
        std::vector<EventData>& kept = recorded_[type];
        CentralEventSystem::singleton().addListener(type, [&kept](rt::Event& event) {
            kept.push_back(dynamic_cast<const ItemEvent&>(event).data);
        });
        return kept;
    }

    /// A quick horizontal drag across the carousel's band, in stage pixels.
    void swipe(double fromX, double toX) {
        const double y = (bandTop() + 30) * Device::fratio;
        host_->press(fromX, y);
        step(50);
        host_->release(toX, y);
    }
    /// The band's top in design units: the logo, its separator and their gaps above it.
    static int bandTop() { return 75 + Device::extra(5); }
    rt::Stage& stage() { return host_->stage(); }
    rt::HeadlessHost& host() { return *host_; }
    HomeSection& home() { return *CORE::getSection<HomeSection>(); }
    UserModel& user() { return *MainModel::instance().userModel; }
    UserController& userController() { return *MainModel::instance().userController; }

    /// The stage point of a point in home's device units.
    static rt::Point onStage(double x, double y) { return {x * Device::ratio, y * Device::ratio}; }

    rt::Ref<RecordingNotification> notification;

  private:
    static void resetAll() { test_support::resetProcessState(); }

    static void declareSections() {
        SectionManager::setFlow(SectionFlow::SWIPE);
        CORE::declareSection<HomeSection>(CORE::LEVEL_2, "home");
        CORE::declareSection<QuizSection>(CORE::LEVEL_2, "quiz");
        CORE::declareSection<Elsewhere<0>>(CORE::LEVEL_2, "login");
        CORE::declareSection<Elsewhere<1>>(CORE::LEVEL_3, "profile");
        CORE::declareSection<Elsewhere<2>>(CORE::LEVEL_3, "leagues");
        CORE::declareSection<Elsewhere<3>>(CORE::LEVEL_3, "topplayers");
    }

    void signIn() {
        UserModel& player = user();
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

    std::unique_ptr<rt::HeadlessHost> host_;
    std::map<std::string, std::vector<EventData>> recorded_;
};

}  // namespace home_test
