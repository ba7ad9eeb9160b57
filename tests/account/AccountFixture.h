#pragma once
// A started game on a headless screen for the account and friends screens: device measured
// from the screen, the package's style sheet, fonts, texts and art, a started model whose
// network, store, social SDK and game-server link are fakes, the real overlay, a recording
// message bar, the real navigator with the five screens under test and stand-ins for the
// screens they lead to, and the clock at 0, stepped by hand. The player is signed in.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "controllers/UserController.h"
#include "framework/CORE.h"
#include "framework/Device.h"
#include "framework/INotification.h"
#include "framework/SectionDirection.h"
#include "framework/SectionFlow.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "runtime/core/Package.h"
#include "runtime/host/HeadlessHost.h"
#include "runtime/image/PictureView.h"
#include "runtime/platform/SocialSdk.h"
#include "services/Red5Conn.h"
#include "support/FakeSocialSdk.h"
#include "support/ProcessReset.h"
#include "support/RecordingNotification.h"
#include "support/ScreenFixture.h"
#include "support/SlidingSection.h"
#include "view/components/Loading.h"
#include "view/game/online/Game.h"
#include "view/sections/friends/FacebookSection.h"
#include "view/sections/friends/FriendsSection.h"
#include "view/sections/regist/RegistSection.h"
#include "view/sections/settings/SettingsSection.h"
#include "view/sections/username/UsernameSection.h"

namespace account_test {

using test_support::Elsewhere;
using test_support::RecordingNotification;

class AccountFixture : public test_support::ScreenFixture {
  protected:
    void SetUp() override { startOn(320, 480); }

    /// Starts afresh on a screen `width` by `height` pixels, the player signed in, on "home".
    void startOn(int width, int height) {
        startGame({.width = width,
                   .height = height,
                   .beforeModel = [this] { rt::SocialSdk::setMain(&sdk); },
                   .widgets =
                       [this] {
                           overlay = addWidget<Loading>("loading");
                           notification = addWidget<RecordingNotification>("notification");
                       },
                   .sections = declareSections,
                   .player = signIn,
                   .first = "home"});
    }

    /// Presses and releases a point given in design units.
    void tapDesign(double x, double y) { host().tap(x * Device::fratio, y * Device::fratio); }

    /// The API requests sent so far (form posts), in order.
    std::vector<rt::FakeHttpClient::Request> apiRequests() const {
        std::vector<rt::FakeHttpClient::Request> found;
        for (const auto& request : http.sent()) {
            if (request.method == rt::FakeHttpClient::Method::PostForm) {
                found.push_back(request);
            }
        }
        return found;
    }
    /// Answers the oldest API request still waiting.
    void answer(const nlohmann::json& reply) {
        for (const auto& request : http.pending()) {
            if (request.method == rt::FakeHttpClient::Method::PostForm) {
                http.reply(reply.dump(), 200, request.id);
                return;
            }
        }
        throw std::logic_error("no API request is waiting");
    }
    std::vector<std::string> messages() const { return notification->messages(); }
    std::string text(int id) const { return MainModel::instance().getText(id); }

    template <class T>
    T& screen() {
        return *CORE::getSection<T>();
    }

    rt::FakeSocialSdk sdk;
    rt::Ref<Loading> overlay;
    rt::Ref<RecordingNotification> notification;

  private:
    static void declareSections() {
        CORE::declareSection<Elsewhere<0>>(CORE::LEVEL_2, "home");
        CORE::declareSection<Elsewhere<1>>(CORE::LEVEL_2, "login");
        CORE::declareSection<Elsewhere<2>>(CORE::LEVEL_3, "profile");
        CORE::declareSection<RegistSection>(CORE::LEVEL_2, "register");
        CORE::declareSection<SettingsSection>(CORE::LEVEL_2, "settings");
        CORE::declareSection<UsernameSection>(CORE::LEVEL_3, "username");
        CORE::declareSection<FriendsSection>(CORE::LEVEL_3, "friends");
        CORE::declareSection<FacebookSection>(CORE::LEVEL_3, "facebook");
    }

    static void signIn(UserModel& player) {
        player.id = 77;
        player.name = "Ana Sousa";
        player.email = "ana@example.com";
        player.score = 4520;
        player.level = 3;
        player.type = UserController::GUEST;
        player.userLoggedIn = true;
        player.userLogingIn = false;
    }
};

}  // namespace account_test
