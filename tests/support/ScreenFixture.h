#pragma once
// The one way a screen test starts the game: a headless screen, fakes in place of the network,
// the store and the game server's connections, the packaged start-up data, the model started,
// the overlay and the message bar, the screens the test knows, a signed-in player and the
// first screen shown, with the clock at 0 and stepped by hand.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/CORE.h"
#include "framework/EventData.h"
#include "framework/SectionDirection.h"
#include "runtime/host/HeadlessHost.h"
#include "support/FakeServices.h"
#include "support/ScreenStart.h"

class UserModel;

namespace test_support {

/// What one screen test's start differs in.
struct GameStart {
    int width = 320;
    int height = 480;
    std::string os = "Linux";
    /// The launch settings.
    LaunchParameters settings = nowhereSettings();
    /// The stand-ins in place stay, as on a second run on the same device: only the game's
    /// state goes back to its start, and the fixture has put its stand-ins in place itself.
    bool keepServices = false;
    /// Done after the start-up data and before the model starts: more stand-ins, more data.
    std::function<void()> beforeModel;
    /// Puts the overlay and the message bar on the top level, once the model has started.
    std::function<void()> widgets;
    /// Declares the screens of the run; the flow is the swipe.
    std::function<void()> sections;
    /// The player as signed in.
    std::function<void(UserModel&)> player;
    /// The screen shown first, with its slide let end; none when empty.
    std::string first;
};

class ScreenFixture : public testing::Test, public FakeServices {
  protected:
    void TearDown() override;

    /// Starts the game afresh as `start` says, the process reset first.
    void startGame(const GameStart& start);

    void step(rt::Millis ms) { host_->step(ms); }
    /// Goes from the current screen to `path` and lets both slides end.
    void go(const std::string& path, const std::string& direction = SectionDirection::LEFT) {
        CORE::gotoSection(path, direction);
        step(600);
    }
    rt::HeadlessHost& host() { return *host_; }
    rt::Stage& stage() { return host_->stage(); }
    UserModel& user();

    /// A new `Widget` on the top level under `name`.
    template <class Widget>
    static rt::Ref<Widget> addWidget(const std::string& name) {
        auto widget = rt::make<Widget>();
        CORE::addObjectToLevel(widget, CORE::LEVEL_4, name);
        return widget;
    }

    /// Presses and releases the topmost canvas button of region `name`; false when none shows.
    bool tap(const std::string& name);

    /// Keeps the payload of every later bus event of `type`.
    std::vector<EventData>& record(const std::string& type);

    /// The API requests sent with `action`, in order.
    std::vector<rt::FakeHttpClient::Request> sentWith(const std::string& action) const;
    /// The actions of the requests still waiting for a reply, oldest first.
    std::vector<std::string> pendingActions() const;

  private:
    std::unique_ptr<rt::HeadlessHost> host_;
    std::vector<std::unique_ptr<std::vector<EventData>>> recorded_;
};

}  // namespace test_support
