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
#include "support/FakeServices.h"
#include "support/ProcessReset.h"
#include "support/ScreenStart.h"
#include "support/SlidingSection.h"
#include "view/game/Game.h"
#include "view/game/GameModes.h"
#include "view/game/IGame.h"
#include "view/sections/quiz/QuizSection.h"

namespace quiz_test {

using test_support::Elsewhere;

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

class QuizFixture : public testing::Test, public test_support::FakeServices {
  protected:
    void SetUp() override { startOn(320, 480); }

    void TearDown() override {
        game_ = nullptr;
        resetAll();
        host_.reset();
    }

    /// Starts afresh on a screen `width` by `height` pixels, the player signed in and the quiz
    /// screen shown with no mode of its own.
    void startOn(int width, int height, int gameType = GameModes::PLAY_GAME) {
        game_ = nullptr;
        resetAll();
        host_ = test_support::openScreen(width, height);
        useFakeServices();
        test_support::loadStartupData();
        pugi::xml_document achievements;
        achievements.load_file(rt::Package::path("storage/xml/achievments.xml").c_str());
        MainModel::instance().achivments =
            DataInitializer::entries(achievements.document_element(), "achiev");
        MainModel::instance().init();
        loading = rt::make<RecordingLoading>();
        CORE::addObjectToLevel(loading, CORE::LEVEL_4, "loading");
        notification = rt::make<RecordingNotification>();
        CORE::addObjectToLevel(notification, CORE::LEVEL_4, "notification");
        SectionManager::setFlow(SectionFlow::SWIPE);
        declareQuiz();
        CORE::declareSection<Elsewhere<0>>(CORE::LEVEL_2, "home");
        CORE::declareSection<Elsewhere<1>>(CORE::LEVEL_2, "login");
        signIn();
        // Entered as a mode without a class, so that no real mode starts; then the mode the
        // test plays.
        Game::currGameType = 0;
        CORE::gotoSection("quiz", SectionDirection::NORMAL);
        step(600);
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

    void step(rt::Millis ms) { host_->step(ms); }
    /// Steps to `ms` after the quiz screen arrived.
    void stepTo(rt::Millis ms) { step(start_ + ms - rt::Clock::main().now()); }
    /// The time the quiz screen arrived: the tests' 0.
    rt::Millis start() const { return start_; }

    /// Keeps the payload of every later bus event of `type`.
    std::vector<EventData>& record(const std::string& type) {
        auto kept = std::make_shared<std::vector<EventData>>();
        recorded_.push_back(kept);
        CentralEventSystem::singleton().addListener(type, [kept](rt::Event& event) {
            kept->push_back(dynamic_cast<const ItemEvent&>(event).data);
        });
        return *kept;
    }

    /// Presses and releases the topmost button of region `name`; false when none shows.
    bool tap(const std::string& name) {
        auto button = StageButtons::find(stage(), name);
        if (!button) {
            return false;
        }
        const double x = button->rect.x + button->rect.width / 2;
        const double y = button->rect.y + button->rect.height / 2;
        host_->press(x, y);
        host_->release(x, y);
        return true;
    }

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

    rt::Stage& stage() { return host_->stage(); }
    rt::HeadlessHost& host() { return *host_; }
    QuizSection& quiz() { return *dynamic_cast<QuizSection*>(CORE::getSection("quiz")); }
    UserModel& user() { return *MainModel::instance().userModel; }

    rt::Ref<RecordingLoading> loading;
    rt::Ref<RecordingNotification> notification;

  private:
    static void resetAll() { test_support::resetProcessState(); }

    void signIn() {
        UserModel& player = user();
        player.id = 77;
        player.name = "Ana Sousa";
        player.score = 4520;
        player.jokers = 3;
        player.type = UserController::GUEST;
        player.userLoggedIn = true;
        player.userLogingIn = false;
    }

    std::unique_ptr<rt::HeadlessHost> host_;
    rt::Ref<FakeGame> game_;
    rt::Millis start_ = 0;
    std::vector<std::shared_ptr<std::vector<EventData>>> recorded_;
};

}  // namespace quiz_test
