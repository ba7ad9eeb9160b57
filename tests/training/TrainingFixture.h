#pragma once
// A signed-in game on a headless screen for the offline modes: the package's styles, fonts,
// texts and art, a started model whose network is a fake, the real navigator with the real
// quiz screen and a stand-in home, the real loading overlay, and the clock at 0, stepped by
// hand. Helpers enter a mode, answer the training requests and press canvas buttons.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controllers/RoomController.h"
#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/INotification.h"
#include "framework/SectionDirection.h"
#include "framework/SectionFlow.h"
#include "model/MainModel.h"
#include "model/SectionNavigator.h"
#include "model/UserModel.h"
#include "runtime/core/Package.h"
#include "runtime/host/HeadlessHost.h"
#include "runtime/image/PictureView.h"
#include "runtime/raster/Fonts.h"
#include "services/Red5Conn.h"
#include "support/ProcessReset.h"
#include "support/ScreenFixture.h"
#include "support/SlidingSection.h"
#include "view/components/Loading.h"
#include "view/components/TopBar.h"
#include "view/game/GameModes.h"
#include "view/game/online/Game.h"
#include "view/sections/quiz/QuizSection.h"

namespace training_test {

using Elsewhere = test_support::Elsewhere<0>;

class SilentNotification : public rt::Sprite, public INotification {
  public:
    void notify(const std::string& message, int, double, double, bool) override {
        messages.push_back(message);
    }
    std::vector<std::string> messages;
};

class TrainingFixture : public test_support::ScreenFixture {
  protected:
    /// The signed-in player's id.
    static constexpr int PLAYER_ID = 1;

    void SetUp() override { startOn(320, 480); }

    /// Starts afresh on a screen `width` by `height` pixels of system `os`, signed in.
    void startOn(int width, int height, const std::string& os = "Linux") {
        startGame({.width = width,
                   .height = height,
                   .os = os,
                   .widgets =
                       [this] {
                           notification = addWidget<SilentNotification>("notification");
                           loading = addWidget<Loading>("loading");
                       },
                   .sections =
                       [] {
                           CORE::declareSection<Elsewhere>(CORE::LEVEL_2, "home");
                           CORE::declareSection<QuizSection>(CORE::LEVEL_2, "quiz");
                       },
                   .player = signIn,
                   .first = "home"});
    }

    /// Enters the quiz screen with mode `type` and lets the slide end (the count-down runs).
    void enter(int type) {
        Game::currGameType = type;
        CORE::gotoSection("quiz", SectionDirection::LEFT);
        step(600);
    }
    template <class Mode>
    Mode& mode() {
        auto* found = dynamic_cast<Mode*>(CORE::getSection<QuizSection>()->mode());
        if (!found) {
            throw std::logic_error("no such mode hosted");
        }
        return *found;
    }
    bool hostsMode() { return CORE::getSection<QuizSection>()->mode() != nullptr; }
    CanvasControl& canvas() { return *CORE::getSection<QuizSection>()->canvas(); }

    /// The training requests sent so far.
    std::vector<rt::FakeHttpClient::Request> trainingRequests() const {
        return sentWith("getTrainingQuestion");
    }
    /// Question `id` of `level` whose right answer is `correct`.
    static nlohmann::json question(int id, int level, int correct = 0) {
        return {{"id", id},
                {"level", level},
                {"question", fmt::format("Question {}?", id)},
                {"answer0", "Porto"},
                {"answer1", "Benfica"},
                {"answer2", "Sporting"},
                {"answer3", "Braga"},
                {"correct_answer", correct}};
    }
    /// Answers the oldest pending request with `count` questions of `level`, ids from
    /// `firstId` in reply order.
    void replyQuestions(int level, int count, int firstId = 1, int correct = 0) {
        auto list = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            list.push_back(question(firstId + i, level, correct));
        }
        http.reply(nlohmann::json{
            {"code", 1}, {"msg", ""}, {"values", {{"level", level}, {"questions", list}}}}
                       .dump());
    }

    /// Presses and releases the first canvas button, top to bottom, whose data is `data`.
    void pressButton(const EventData& data) {
        const std::optional<rt::Point> at = buttonWith(data);
        ASSERT_TRUE(at) << "no button with that data";
        host().press(at->x, at->y);
        host().release(at->x, at->y);
    }
    /// The stage point of the middle of the first button carrying `data`.
    std::optional<rt::Point> buttonWith(const EventData& data) {
        CanvasBitmap& layer = canvas().layer();
        const int stepUnits = 4;
        for (int y = 0; y < canvas().h(); y += stepUnits) {
            for (int x = 0; x < canvas().w(); x += stepUnits) {
                std::optional<CanvasButton> button = layer.getBtnFromPoint(x, y);
                if (button && button->id != 0 && button->data == data) {
                    const rt::Rect r = button->upRect();
                    return rt::Point{(r.x + r.width / 2) * Device::ratio,
                                     (r.y + r.height / 2) * Device::ratio};
                }
            }
        }
        return std::nullopt;
    }
    /// Every button of the canvas's base layer, top to bottom, then left to right.
    std::vector<CanvasButton> buttons() {
        std::vector<CanvasButton> found;
        CanvasBitmap& layer = canvas().layer();
        for (int y = 0; y < canvas().h(); y += 2) {
            for (int x = 0; x < canvas().w(); x += 2) {
                std::optional<CanvasButton> button = layer.getBtnFromPoint(x, y);
                if (button && button->id != 0 &&
                    std::none_of(found.begin(), found.end(),
                                 [&](const CanvasButton& b) { return b.id == button->id; })) {
                    found.push_back(*button);
                }
            }
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const CanvasButton& a, const CanvasButton& b) {
                             return a.upRect().y != b.upRect().y ? a.upRect().y < b.upRect().y
                                                                 : a.upRect().x < b.upRect().x;
                         });
        return found;
    }
    /// Presses and releases the middle of a button.
    void press(const CanvasButton& button) {
        const rt::Rect r = button.upRect();
        tapDevice(r.x + r.width / 2, r.y + r.height / 2);
    }
    /// Presses and releases the middle of a display object.
    void press(const rt::DisplayObject& object) {
        const rt::Rect r = object.getBounds(&host().stage());
        host().press(r.x + r.width / 2, r.y + r.height / 2);
        host().release(r.x + r.width / 2, r.y + r.height / 2);
    }
    /// Presses at a point given in device units.
    void tapDevice(double x, double y) {
        host().press(x * Device::ratio, y * Device::ratio);
        host().release(x * Device::ratio, y * Device::ratio);
    }

    static void raise(const std::string& type, EventData data = {}) {
        ZulmoEvent event(type, std::move(data));
        CentralEventSystem::singleton().dispatchEvent(event);
    }

    rt::Ref<SilentNotification> notification;
    rt::Ref<Loading> loading;

  private:
    static void signIn(UserModel& player) {
        player.id = PLAYER_ID;
        player.name = "Ana Sousa";
        player.type = UserController::GUEST;
        player.userLoggedIn = true;
    }
};

}  // namespace training_test
