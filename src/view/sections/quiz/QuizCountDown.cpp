/*
 * Draws the count-down panel and turns timer ticks into a falling number and one closing event.
 * The constructor only builds the view and the listeners; nothing counts until startTimer(). From
 * there onTick() lowers remaining_ and hands over to onEnd() on the last repeat, while a starting
 * count of 0 reaches onEnd() through a queued call instead. A press on the back button, or the end
 * of the count, is announced through the central event system.
 */
#include "view/sections/quiz/QuizCountDown.h"

#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "framework/ILoading.h"
#include "framework/PointM.h"
#include "framework/TextFieldMobile.h"
#include "framework/Trace.h"
#include "framework/UpperCaseTextField.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "services/Red5Conn.h"
#include "view/game/GameModes.h"
#include "view/game/online/Game.h"

namespace {

constexpr int PANEL_GAP = 5;
constexpr int INFO_TOP = 44;
constexpr int COUNT_HEIGHT = 50;
constexpr rt::Millis TICK_MS = 1000;
const std::string DEFAULT_INFO = "Next round\nstarts in...";

void raise(const std::string& type) {
    ZulmoEvent event(type);
    CentralEventSystem::singleton().dispatchEvent(event);
}

}  // namespace

QuizCountDown::QuizCountDown(rt::Sprite& parent, CanvasControl& canvas, int seconds)
    : remaining_(seconds), timer_(rt::make<rt::Timer>(TICK_MS, seconds)) {
    trace("QuizCountDown.constructor");
    canvas.lock();
    canvas.drawSheetCover(R::game(R::warnUpBg));
    // Button, gap and panel are centred as one block, so the button's top follows from their
    // summed height.
    const int blockHeight =
        static_cast<int>(R::warmupBackDown.height + PANEL_GAP + R::warmupPopCount.height);
    PointM back = PointM().centerX(R::warmupBackDown).centerYv(blockHeight);
    canvas.createSheetButtonP(back, R::warmupBackDown, R::game(R::warmupBackUp),
                              [](const EventData&) { raise(ZulmoEvent::EXIT_GAME); });
    PointM panel = back.cp().add(0, R::warmupBackDown.height + PANEL_GAP);
    panel.setRect(R::warmupPopCount).centerX(R::warmupPopCount);
    canvas.drawSheetP(panel, R::game(R::warmupPopCount));
    canvas.unlock();

    info_ = TextFieldMobile::setTextRect(
        &parent, "roundInfo", UpperCaseTextField::toUpper(DEFAULT_INFO),
        panel.cp().add(0, INFO_TOP).setR(R::warmupPopCount.width, COUNT_HEIGHT), false, true);
    count_ = TextFieldMobile::setTextRect(&parent, "countDownTimer", std::to_string(seconds),
                                          panel.cp()
                                              .add(0, R::warmupPopCount.height - COUNT_HEIGHT)
                                              .setR(R::warmupPopCount.width, COUNT_HEIGHT));

    // The listeners hold weak references, so neither the timer nor the server link keeps the
    // count-down alive. lock() holds it for the length of the call, even if a listener of the
    // closing event lets go of it.
    timer_->addListener(rt::TimerEvent::TIMER, [self = rt::WeakRef(this)](rt::Event&) {
        if (auto countDown = self.lock()) {
            countDown->onTick();
        }
    });
    if (Red5Conn* link = MainModel::RED5.get()) {
        roundStart_ = link->roundStartSignal.add([self = rt::WeakRef(this)](int) {
            if (auto countDown = self.lock()) {
                countDown->stopTimer();
            }
        });
    }
}

QuizCountDown::~QuizCountDown() {
    timer_->stop();
}

void QuizCountDown::startTimer() {
    if (remaining_ > 0) {
        timer_->start();
        return;
    }
    // A count of nothing ends as the last tick of a count would, without a tick to wait for.
    zeroEnd_ = rt::Clock::main().callLater(0, [self = rt::WeakRef(this)] {
        if (auto countDown = self.lock()) {
            countDown->onEnd();
        }
    });
}

// Shown as given, whereas the constructor puts its default text in upper case.
void QuizCountDown::setInfoText(const std::string& text) {
    info_->setText(text);
}

void QuizCountDown::stopTimer() {
    timer_->stop();
    // A count of 0 has no ticking timer, just this queued call, so stopping has to cancel it as
    // well.
    zeroEnd_.cancel();
}

void QuizCountDown::destroy() {
    stopTimer();
}

bool QuizCountDown::running() const {
    return timer_->running() || zeroEnd_.pending();
}

void QuizCountDown::onTick() {
    --remaining_;
    // From 120 seconds the label stays at 120 through the ticks to 119 and 118 and first changes
    // at 117.
    if (remaining_ >= 0 && remaining_ < SHOWN_BELOW) {
        count_->setText(std::to_string(remaining_));
    }
    // With 3 seconds the ticks show 2, 1 and 0, and the third one ends the count.
    if (timer_->currentCount() >= timer_->repeatCount()) {
        onEnd();
    }
}

void QuizCountDown::onEnd() {
    // Stopping comes before the event goes out, so running() is already false for its listeners.
    stopTimer();
    if (Game::currGameType == GameModes::PLAY_GAME) {
        ILoading& loading = MainModel::loading().show(false);
        loading.setText(MainModel::instance().getText(SETTING_UP_TEXT));
        // Outlives the count-down, which goes with the event below.
        loading
            .setCallback(GIVE_UP_TICK,
                         [] {
                             MainModel::notify(MainModel::instance().getText(GIVE_UP_TEXT));
                             MainModel::instance().userController->logout();
                         })
            .release();
    }
    raise(ZulmoEvent::COUNT_DOWN_TIMEOUT);
}
