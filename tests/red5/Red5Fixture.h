#pragma once
// A started model whose game-server link makes fake RTMP connections: bus, core and model
// reset, the fake HTTP client and reachability in place, the runtime clock at 0, a fake
// overlay and message bar registered, and the texts table holding text 6.

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "controllers/RoomController.h"
#include "framework/CORE.h"
#include "framework/Device.h"
#include "framework/INotification.h"
#include "framework/TivelCore.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "runtime/core/Clock.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "services/Red5Conn.h"
#include "support/FakeHttpClient.h"
#include "support/FakeLoading.h"
#include "support/FakeReachability.h"
#include "support/FakeRtmpConnectionFactory.h"
#include "support/ProcessReset.h"
#include "view/game/online/Game.h"

namespace red5_test {

inline const std::string kRed5Url = "rtmp://127.0.0.1:1935/zulmo";
inline const std::string kRemoteUrl = "http://127.0.0.1:5080/zulmo/gateway";
inline const std::string kServerDownText = "Server is down, please try again!";

/// What the link does to the overlay and the message bar, as lines of one shared log.
class FakeNotification : public rt::Sprite, public INotification {
  public:
    explicit FakeNotification(std::vector<std::string>& log) : log_(log) {}
    void notify(const std::string& message, int status, double seconds, double, bool) override {
        log_.push_back("notify " + message + " " + std::to_string(status) + " " +
                       std::to_string(static_cast<int>(seconds)));
    }

  private:
    std::vector<std::string>& log_;
};

class Red5Fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::resetProcessState();
        CORE::resetForTests(rt::make<rt::Stage>(320, 480));
        Device::f = 1;
        rt::HttpClient::setMain(&http);
        rt::Reachability::setMain(&network);
        applySettings(kRed5Url, kRemoteUrl);
        Red5Conn::setConnectionFactory(connections.factory());
        savedOnlinePlayers_ = Game::onlinePlayers;

        MainModel::instance().init();
        for (int i = 0; i < 7; ++i) {
            ResourceVO entry;
            entry.value = i == 6 ? kServerDownText : "text " + std::to_string(i);
            MainModel::instance().texts.push_back(entry);
        }
        CORE::addObjectToLevel(rt::make<test_support::FakeLoading>(&log), CORE::LEVEL_4, "loading");
        CORE::addObjectToLevel(rt::make<FakeNotification>(log), CORE::LEVEL_4, "notification");
        user().id = 1234;
        user().userLogingIn = false;
    }

    void TearDown() override {
        test_support::resetProcessState();
        Game::onlinePlayers = savedOnlinePlayers_;
    }

    static void applySettings(const std::string& red5Url, const std::string& remoteUrl) {
        pugi::xml_document none;
        TivelCore::properties().applySettings(
            none, {{"RED5_URL", red5Url}, {"RED5_REMOTE_URL", remoteUrl}});
    }

    Red5Conn& link() { return *MainModel::RED5; }
    RoomController& room() { return *MainModel::ROOM; }
    UserModel& user() { return *MainModel::instance().userModel; }
    /// The newest connection object the link made.
    rt::FakeRtmpConnection& connection() { return connections.last(); }

    /// Connects the link and lets the server accept.
    void connectAndOpen() {
        link().connect();
        connection().succeed();
    }

    rt::FakeHttpClient http;
    rt::FakeReachability network{true};
    rt::FakeRtmpConnectionFactory connections;
    std::vector<std::string> log;

  private:
    int savedOnlinePlayers_ = 0;
};

}  // namespace red5_test
