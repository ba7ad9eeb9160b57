#pragma once
// A started game on a headless screen for the ranking area: device measured from the screen,
// the package's style sheet, fonts, texts and art, a started model whose network, store,
// social network and game-server link are fakes, the real overlay and the three screens of the
// area beside a home that only slides, a recording message bar, and the clock stepped by hand.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "controllers/FilesController.h"
#include "framework/CORE.h"
#include "framework/Device.h"
#include "framework/INotification.h"
#include "framework/SectionDirection.h"
#include "framework/SectionFlow.h"
#include "framework/StageButtons.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "runtime/core/Package.h"
#include "runtime/host/HeadlessHost.h"
#include "runtime/image/PictureView.h"
#include "services/Red5Conn.h"
#include "support/FakeServices.h"
#include "support/FakeSocialSdk.h"
#include "support/ProcessReset.h"
#include "support/ScreenStart.h"
#include "touchlist/ZulmoList.h"
#include "view/components/Loading.h"
#include "view/game/Game.h"
#include "view/sections/leagues/ListTableSection.h"
#include "view/sections/leagues/ListUsersSection.h"
#include "view/sections/topPlayers/TopPlayersSection.h"

namespace leagues_test {

using json = nlohmann::json;

/// The home screen as far as these screens need it: it slides.
class HomeStandIn : public Section {
  protected:
    void onTransitionIn() override { slideIn(); }
    void onTransitionOut() override { slideOut(); }
};

class RecordingNotification : public rt::Sprite, public INotification {
  public:
    struct Notice {
        std::string message;
        int status;
    };
    void notify(const std::string& message, int status, double, double, bool) override {
        notices.push_back({message, status});
    }
    std::vector<Notice> notices;
};

class LeaguesFixture : public testing::Test, public test_support::FakeServices {
  protected:
    static constexpr int PLAYER_ID = 77;

    void SetUp() override { startOn(320, 480); }

    void TearDown() override {
        resetAll();
        host_.reset();
    }

    /// Starts afresh on a screen `width` by `height` pixels, the player signed in on home.
    void startOn(int width, int height) {
        resetAll();
        host_ = test_support::openScreen(width, height);
        rt::SocialSdk::setMain(&social);
        useFakeServices();
        test_support::loadStartupData();
        MainModel::instance().init();
        CORE::addObjectToLevel(rt::make<Loading>(), CORE::LEVEL_4, "loading");
        notification = rt::make<RecordingNotification>();
        CORE::addObjectToLevel(notification, CORE::LEVEL_4, "notification");
        SectionManager::setFlow(SectionFlow::SWIPE);
        CORE::declareSection<HomeStandIn>(CORE::LEVEL_2, "home");
        CORE::declareSection<TopPlayersSection>(CORE::LEVEL_3, "topplayers");
        CORE::declareSection<ListTableSection>(CORE::LEVEL_3, "leagues");
        CORE::declareSection<ListUsersSection>(CORE::LEVEL_3, "leaguesUsers");
        signIn();
        Game::onlinePlayers = 128;
        CORE::gotoSection("home", SectionDirection::NORMAL);
        step(600);
        // The plus pictures load from the package when the model starts.
        step(50);
    }

    /// Goes to `path` and lets both slides end.
    void go(const std::string& path, const std::string& direction = SectionDirection::LEFT) {
        CORE::gotoSection(path, direction);
        step(600);
    }

    void step(rt::Millis ms) { host_->step(ms); }

    /// Answers the oldest pending request with `values` in the API envelope.
    void answer(const json& values) { http.reply(json{{"code", 1}, {"values", values}}.dump()); }

    /// The pending requests' actions, oldest first.
    std::vector<std::string> pendingActions() const {
        std::vector<std::string> actions;
        for (const auto& request : http.pending()) {
            actions.push_back(request.field("action"));
        }
        return actions;
    }

    /// Taps the canvas button whose up look is the region `name`; fails when there is none.
    void tapButton(const std::string& name) {
        const auto button = StageButtons::find(stage(), name);
        ASSERT_TRUE(button) << "no button " << name;
        const double x = button->rect.x + button->rect.width / 2;
        const double y = button->rect.y + button->rect.height / 2;
        host_->press(x, y);
        step(20);
        host_->release(x, y);
        step(20);
    }

    static json rankRow(int id, int ranking, const std::string& name, double points,
                        int level = 3) {
        return {{"id_user", id},
                {"ranking", ranking},
                {"level", level},
                {"name", name},
                {"points", points}};
    }

    rt::Stage& stage() { return host_->stage(); }
    rt::HeadlessHost& host() { return *host_; }
    UserModel& user() { return *MainModel::instance().userModel; }
    Loading& overlay() { return *dynamic_cast<Loading*>(CORE::getObject("loading")); }
    TopPlayersSection& topPlayers() { return *CORE::getSection<TopPlayersSection>(); }
    ListTableSection& league() { return *CORE::getSection<ListTableSection>(); }
    ListUsersSection& users() { return *CORE::getSection<ListUsersSection>(); }

    rt::FakeSocialSdk social;
    rt::Ref<RecordingNotification> notification;

  private:
    static void resetAll() { test_support::resetProcessState(); }

    void signIn() {
        UserModel& player = user();
        player.id = PLAYER_ID;
        player.name = "Ana Sousa";
        player.score = 4520;
        player.level = 3;
        player.userLoggedIn = true;
    }

    std::unique_ptr<rt::HeadlessHost> host_;
};

}  // namespace leagues_test
