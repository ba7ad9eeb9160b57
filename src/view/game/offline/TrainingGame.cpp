#include "view/game/offline/TrainingGame.h"

#include "controllers/RoomController.h"
#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "framework/ILoading.h"
#include "model/MainModel.h"
#include "view/sections/quiz/QuizCountDown.h"
#include "view/sections/quiz/QuizQuestion.h"

TrainingGame::TrainingGame(rt::Ref<CanvasControl> canvas, TrainingQuestions::RetryOrder order)
    : GameModes(std::move(canvas)), questions_(rt::make<TrainingQuestions>(order)) {}

TrainingGame::~TrainingGame() = default;

void TrainingGame::start() {
    CentralEventSystem& bus = CentralEventSystem::singleton();
    registrations_.push_back(
        bus.listen(ZulmoEvent::COUNT_DOWN_TIMEOUT, this, &TrainingGame::onCountDown));
    registrations_.push_back(
        bus.listen(ZulmoEvent::QUESTION_ARRIVED, this, &TrainingGame::onQuestionArrived));
    registrations_.push_back(bus.listen(ZulmoEvent::EXIT_GAME, this, &TrainingGame::onExit));
    registrations_.push_back(bus.listen(ZulmoEvent::GO_BACK, this, &TrainingGame::onExit));
    quizCount = rt::make<QuizCountDown>(*this, *canvas, COUNT_DOWN_SECONDS);
    quizCount->startTimer();
}

void TrainingGame::stopListening() {
    registrations_.clear();
}

void TrainingGame::destroy() {
    stopListening();
    questionEnd_.disconnect();
    waiting_ = false;
    GameModes::destroy();
}

void TrainingGame::questionDificultySet(int level, int) {
    currDificulty = level;
    levelChosen();
    if (std::optional<QuestionVO> question = questions_->take(level)) {
        showQuestion(*question);
        return;
    }
    waiting_ = true;
    questions_->fetch(level);
}

// Every reply fills the cache, but only a mode that waits shows a question, and always one of
// the level chosen: a late reply never starts a second question timer.
void TrainingGame::onQuestionArrived(ZulmoEvent& event) {
    const int level = questions_->store(event);
    if (!waiting_) {
        return;
    }
    if (std::optional<QuestionVO> question = questions_->take(currDificulty)) {
        showQuestion(*question);
    } else if (level == currDificulty || level == 0) {
        // Nothing to ask at this level: the player chooses again rather than wait for ever.
        waiting_ = false;
        MainModel::loading().hide();
        showChooserAgain();
    }
}

void TrainingGame::showQuestion(const QuestionVO& question) {
    waiting_ = false;
    MainModel::loading().hide();
    cleanScene();
    MainModel::ROOM->question = questionNumber();
    questionEnd_.disconnect();
    quizQuestion = rt::make<QuizQuestion>(*this, *canvas, question, QUESTION_SECONDS,
                                          QUESTION_DELAY, playerName());
    questionEnd_ = quizQuestion->timeOutSignal.add([this](bool) { onQuestionEnd(); });
}

void TrainingGame::onCountDown(ZulmoEvent&) {
    onCountDownTimeout();
}

void TrainingGame::onExit(ZulmoEvent&) {
    exitGame();
}

void TrainingGame::exitGame() {
    rt::Ref<TrainingGame> keep(this);
    stopListening();
    const rt::DisplayObject* overlay = CORE::getObject("loading");
    if (overlay && overlay->visible()) {
        MainModel::loading().hide();
    }
    // The common exit destroys the mode, which drops its screens and its question's end.
    goExitGameCommon();
}
