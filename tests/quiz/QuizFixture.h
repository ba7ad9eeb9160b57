#pragma once
// A started game on a headless screen for the quiz screens: the package's style sheet, fonts,
// texts, achievements and art, a started model whose network, store and game-server link are
// fakes, the real quiz section with stand-ins for the screens it leads to, a recording
// overlay and message bar, a small recording game mode on the quiz canvas, and the clock at 0,
// stepped by hand.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "controllers/RoomController.h"
#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/ILoading.h"
#include "framework/INotification.h"
#include "framework/SectionDirection.h"
#include "framework/SectionFlow.h"
#include "framework/StageButtons.h"
#include "init/DataInitializer.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "model/vo/QuestionVO.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Package.h"
#include "runtime/host/HeadlessHost.h"
#include "runtime/image/PictureView.h"
#include "services/Red5Conn.h"
#include "support/ProcessReset.h"
#include "support/RecordingNotification.h"
#include "support/ScreenFixture.h"
#include "support/SlidingSection.h"
#include "view/game/GameModes.h"
#include "view/game/IGame.h"
#include "view/game/online/Game.h"
#include "view/sections/quiz/QuizSection.h"

namespace quiz_test {

using test_support::Elsewhere;
using test_support::RecordingNotification;

/// The quiz screen without a mode of its own, so a test builds its step screens alone.
class BareQuizSection : public QuizSection {
  protected:
    rt::Ref<GameModes> makeMode(int) override { return nullptr; }
};

/// A game mode that records what its step screens hand it, with the clock's time.
class FakeGame : public GameModes, public IGame {
  public:
    struct Choice {
        int level;
        int extraTime;
        rt::Millis at;
    };
    struct Answer {
        int answerGiven;
        double answerTime;
        rt::Millis at;
    };

    explicit FakeGame(rt::Ref<CanvasControl> canvas) : GameModes(std::move(canvas)) {}

    void questionDificultySet(int level, int extraTime) override {
        choices.push_back({level, extraTime, rt::Clock::main().now()});
    }
    rt::Sprite& sprite() override { return *this; }
    void answerGiven(QuestionVO& q) override {
        answers.push_back({q.answerGiven, q.answerTime, rt::Clock::main().now()});
    }

    std::vector<Choice> choices;
    std::vector<Answer> answers;
};

class RecordingLoading : public rt::Sprite, public ILoading {
  public:
    ILoading& show(bool, int, bool) override {
        shown = true;
        return *this;
    }
    void hide() override {
        shown = false;
        ++hides;
    }
    void setText(const std::string& info, const std::string& sufix) override {
        text = info + sufix;
    }
    rt::Registration setCallback(int timeout, std::function<void()> callback) override {
        callbackTick = timeout;
        this->callback = std::move(callback);
        return {};
    }
    void setTopbar(bool) override {}

    bool shown = false;
    int hides = 0;
    std::string text;
    int callbackTick = 0;
    std::function<void()> callback;
};

class QuizFixture : public test_support::ScreenFixture {
  protected:
    void SetUp() override { startOn(320, 480); }

    void TearDown() override {
        game_ = nullptr;
        ScreenFixture::TearDown();
    }

    /// Starts afresh on a screen `width` by `height` pixels, the player signed in and the quiz
    /// screen shown with no mode of its own.
    void startOn(int width, int height, int gameType = GameModes::PLAY_GAME) {
        game_ = nullptr;
        startGame({.width = width,
                   .height = height,
                   .beforeModel = loadAchievements,
                   .widgets =
                       [this] {
                           loading = addWidget<RecordingLoading>("loading");
                           notification = addWidget<RecordingNotification>("notification");
                       },
                   .sections =
                       [this] {
                           declareQuiz();
                           CORE::declareSection<Elsewhere<0>>(CORE::LEVEL_2, "home");
                           CORE::declareSection<Elsewhere<1>>(CORE::LEVEL_2, "login");
                       },
                   .player = signIn});
        // Entered as a mode without a class, so that no real mode starts; then the mode the
        // test plays.
        Game::currGameType = 0;
        go("quiz", SectionDirection::NORMAL);
        Game::currGameType = gameType;
        start_ = rt::Clock::main().now();
    }

    /// The section of the "quiz" path.
    virtual void declareQuiz() { CORE::declareSection<BareQuizSection>(CORE::LEVEL_2, "quiz"); }

    /// A recording mode hosted above the quiz canvas, as the section hosts its modes.
    FakeGame& game() {
        if (!game_) {
            game_ = rt::make<FakeGame>(rt::Ref<CanvasControl>(quiz().canvas()));
            quiz().addChild(game_);
        }
        return *game_;
    }

    /// Steps to `ms` after the quiz screen arrived.
    void stepTo(rt::Millis ms) { step(start_ + ms - rt::Clock::main().now()); }
    /// The time the quiz screen arrived: the tests' 0.
    rt::Millis start() const { return start_; }

    static QuestionVO question(int id = 7, int level = 6, int correct = 2) {
        return QuestionVO(nlohmann::json{{"id", id},
                                         {"question", "Who won the 1998 World Cup?"},
                                         {"answer0", "Brazil"},
                                         {"answer1", "Italy"},
                                         {"answer2", "France"},
                                         {"answer3", "Germany"},
                                         {"level", level},
                                         {"correct_answer", correct}});
    }

    QuizSection& quiz() { return *dynamic_cast<QuizSection*>(CORE::getSection("quiz")); }

    rt::Ref<RecordingLoading> loading;
    rt::Ref<RecordingNotification> notification;

  private:
    static void loadAchievements() {
        pugi::xml_document achievements;
        achievements.load_file(rt::Package::path("storage/xml/achievments.xml").c_str());
        MainModel::instance().achivments =
            DataInitializer::entries(achievements.document_element(), "achiev");
    }

    static void signIn(UserModel& player) {
        player.id = 77;
        player.name = "Ana Sousa";
        player.score = 4520;
        player.jokers = 3;
        player.type = UserController::GUEST;
        player.userLoggedIn = true;
        player.userLogingIn = false;
    }

    rt::Ref<FakeGame> game_;
    rt::Millis start_ = 0;
};

}  // namespace quiz_test
