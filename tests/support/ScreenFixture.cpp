/*
 * Starts the game for a screen test in a fixed order and gives the test its means to act and look:
 * taps, recorded bus events and the requests held by the fake HTTP client. The optional hooks of
 * GameStart run between the fixed steps, so each can rely on what was set up before it.
 */
#include "support/ScreenFixture.h"

#include "framework/CentralEventSystem.h"
#include "framework/ItemEvent.h"
#include "framework/SectionFlow.h"
#include "framework/StageButtons.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "support/ProcessReset.h"

namespace test_support {

void ScreenFixture::TearDown() {
    // The reset runs while the host and its stage still exist; only then is the host let go.
    resetProcessState();
    host_.reset();
}

void ScreenFixture::startGame(const GameStart& start) {
    if (start.keepServices) {
        resetGameState();
    } else {
        resetProcessState();
        // The fakes go in after the reset, which would otherwise take them out again.
        useFakeServices();
    }
    // Ends the old host before the next is built; the assignment alone would have both alive for a
    // moment.
    host_.reset();
    host_ = openScreen(start.width, start.height, start.os);
    loadStartupData(start.settings);
    if (start.beforeModel) {
        start.beforeModel();
    }
    MainModel::instance().init();
    if (start.widgets) {
        start.widgets();
    }
    SectionManager::setFlow(SectionFlow::SWIPE);
    if (start.sections) {
        start.sections();
    }
    if (start.player) {
        start.player(user());
    }
    if (!start.first.empty()) {
        go(start.first, SectionDirection::NORMAL);
    }
}

UserModel& ScreenFixture::user() {
    return *MainModel::instance().userModel;
}

bool ScreenFixture::tap(const std::string& name) {
    auto button = StageButtons::find(stage(), name);
    if (!button) {
        return false;
    }
    // The middle of the button: x 20 and width 100 give 70.
    const double x = button->rect.x + button->rect.width / 2;
    const double y = button->rect.y + button->rect.height / 2;
    host_->press(x, y);
    host_->release(x, y);
    return true;
}

std::vector<EventData>& ScreenFixture::record(const std::string& type) {
    // Each list has its own allocation, so the reference held by the listener and the caller
    // survives later growth of recorded_.
    recorded_.push_back(std::make_unique<std::vector<EventData>>());
    std::vector<EventData>& kept = *recorded_.back();
    CentralEventSystem::singleton().addListener(type, [&kept](rt::Event& event) {
        // Throws std::bad_cast when an event of this type is no ItemEvent.
        kept.push_back(dynamic_cast<const ItemEvent&>(event).data);
    });
    return kept;
}

std::vector<rt::FakeHttpClient::Request> ScreenFixture::sentWith(const std::string& action) const {
    std::vector<rt::FakeHttpClient::Request> found;
    for (const auto& request : http.sent()) {
        if (request.field("action") == action) {
            found.push_back(request);
        }
    }
    return found;
}

std::vector<std::string> ScreenFixture::pendingActions() const {
    std::vector<std::string> actions;
    for (const auto& request : http.pending()) {
        actions.push_back(request.field("action"));
    }
    return actions;
}

}  // namespace test_support
