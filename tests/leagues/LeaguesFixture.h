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
#include "support/FakeSocialSdk.h"
#include "support/ProcessReset.h"
#include "support/RecordingNotification.h"
#include "support/ScreenFixture.h"
#include "support/SlidingSection.h"
#include "touchlist/ZulmoList.h"
#include "view/components/Loading.h"
#include "view/game/online/Game.h"
#include "view/sections/leagues/ListTableSection.h"
#include "view/sections/leagues/ListUsersSection.h"
#include "view/sections/topPlayers/TopPlayersSection.h"

namespace leagues_test {

using json = nlohmann::json;
using test_support::RecordingNotification;

/// The home screen as far as these screens need it: it slides.
using HomeStandIn = test_support::Elsewhere<0>;

class LeaguesFixture : public test_support::ScreenFixture {
  protected:
    static constexpr int PLAYER_ID = 77;

    void SetUp() override { startOn(320, 480); }

    /// Starts afresh on a screen `width` by `height` pixels, the player signed in on home.
    void startOn(int width, int height) {
        startGame({.width = width,
                   .height = height,
                   .beforeModel = [this] { rt::SocialSdk::setMain(&social); },
                   .widgets =
                       [this] {
                           addWidget<Loading>("loading");
                           notification = addWidget<RecordingNotification>("notification");
                       },
                   .sections =
                       [] {
                           CORE::declareSection<HomeStandIn>(CORE::LEVEL_2, "home");
                           CORE::declareSection<TopPlayersSection>(CORE::LEVEL_3, "topplayers");
                           CORE::declareSection<ListTableSection>(CORE::LEVEL_3, "leagues");
                           CORE::declareSection<ListUsersSection>(CORE::LEVEL_3, "leaguesUsers");
                       },
                   .player = signIn});
        Game::onlinePlayers = 128;
        go("home", SectionDirection::NORMAL);
        // The plus pictures load from the package when the model starts.
        step(50);
    }

    /// Answers the oldest pending request with `values` in the API envelope.
    void answer(const json& values) { http.reply(json{{"code", 1}, {"values", values}}.dump()); }

    /// Taps the canvas button whose up look is the region `name`; fails when there is none.
    void tapButton(const std::string& name) {
        const auto button = StageButtons::find(stage(), name);
        ASSERT_TRUE(button) << "no button " << name;
        const double x = button->rect.x + button->rect.width / 2;
        const double y = button->rect.y + button->rect.height / 2;
        host().press(x, y);
        step(20);
        host().release(x, y);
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

    Loading& overlay() { return *dynamic_cast<Loading*>(CORE::getObject("loading")); }
    TopPlayersSection& topPlayers() { return *CORE::getSection<TopPlayersSection>(); }
    ListTableSection& league() { return *CORE::getSection<ListTableSection>(); }
    ListUsersSection& users() { return *CORE::getSection<ListUsersSection>(); }

    rt::FakeSocialSdk social;
    rt::Ref<RecordingNotification> notification;

  private:
    static void signIn(UserModel& player) {
        player.id = PLAYER_ID;
        player.name = "Ana Sousa";
        player.score = 4520;
        player.level = 3;
        player.userLoggedIn = true;
    }
};

}  // namespace leagues_test
