/*
 * Builds the busy overlay once, hidden, and then drives each wait from one tick count. show()
 * reveals it and can start the clock; onTick() compares the count with the caller's tick, the
 * warning tick and the sign-out tick, and acts on a match. setCallback() has to come after show(),
 * which discards the previous callback and its tick. Two counters, shows_ and callbacks_, let code
 * that runs later tell whether the overlay was shown again or given a newer callback in the
 * meantime.
 */
#include "view/components/Loading.h"

#include <cmath>

#include "controllers/UserController.h"
#include "framework/CORE.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "model/MainModel.h"
#include "view/components/Motion.h"
#include "view/components/TopBar.h"

namespace {

constexpr double DIM_ALPHA = 0.1;
constexpr double BAND_HEIGHT = 90;
constexpr double LINE_HEIGHT = 3;
constexpr double SPINNER_SCALE = 0.4;
constexpr double SPINNER_WIDTH = 40;
constexpr double SPINNER_TOP = 20;
constexpr double INFO_TOP = 68;
constexpr double INFO_HEIGHT = 20;

}  // namespace

Loading::Loading() : timer_(rt::make<rt::Timer>(TICK_MS)) {
    const double width = CORE::stage().stageWidth();
    const double height = CORE::stage().stageHeight();
    const double fratio = Device::fratio;

    bg_ = rt::make<Box>(width, height, Colors::black, DIM_ALPHA);
    addChild(bg_);

    loader_ = rt::make<Box>(width, BAND_HEIGHT * fratio, Colors::white);
    addChild(loader_);
    loader_->addChild(rt::make<Box>(width, LINE_HEIGHT, Colors::green));
    auto bottomLine = rt::make<Box>(width, LINE_HEIGHT, Colors::green);
    bottomLine->setY(BAND_HEIGHT * fratio);
    loader_->addChild(bottomLine);

    loadingAnim_ = rt::make<LoaderIcon>();
    loadingAnim_->setScale(SPINNER_SCALE * fratio);
    loadingAnim_->setPosition((width - SPINNER_WIDTH * fratio) / 2, SPINNER_TOP * fratio);
    loader_->addChild(loadingAnim_);

    infoField_ =
        TextFieldMobile::setText(loader_.get(), "loading-info", "",
                                 std::trunc(width / Device::f / Device::ratio), INFO_HEIGHT);
    infoField_->setY(std::trunc(INFO_TOP * Device::ratio) * Device::f);
    infoField_->setScale(Device::ratio);

    timer_->addEventListener(rt::TimerEvent::TIMER, this, &Loading::onTick);

    // Two opacities are in play: this one covers the overlay's whole life and ends in remove(),
    // while loader_ has its own that fades in at each show().
    setAlpha(0);
    Motion::alpha(*this, 1, 0.2);
    // Comes last because hide() reaches into the text field, timer, spinner and band made above.
    hide();
}

ILoading& Loading::show(bool topbar, int position, bool timeout) {
    ++shows_;
    if (topbar) {
        setTopbar(true);
    }
    const double stageHeight = CORE::stage().stageHeight();
    // A negative position centres the band: with a stage 1000 high and a scaled band of 90, it
    // lands at 455.
    loader_->setY(position >= 0
                      ? position * Device::ratioPercent
                      : (stageHeight - BAND_HEIGHT * Device::f * Device::ratioPercent) / 2);
    loader_->setAlpha(0);
    setVisible(true);
    Motion::kill(*loader_);
    Motion::alpha(*loader_, 1, 0.5);
    loadingAnim_->gotoAndPlay(1);
    // The tick count is not set back here, so a second show() without a hide() between them
    // continues the wait already running.
    if (timeout) {
        timer_->start();
    }
    callback_ = nullptr;
    callbackTimeout_ = DEFAULT_CALLBACK_TICK;
    return *this;
}

void Loading::hide() {
    infoField_->setText("");
    timer_->reset();
    timerTicks_ = 0;
    setTopbar(false);
    loadingAnim_->stop();
    Motion::kill(*loader_);
    loader_->setAlpha(0);
    setVisible(false);
    callback_ = nullptr;
}

void Loading::setText(const std::string& loadingInfo, const std::string& sufix) {
    infoField_->setText(loadingInfo + sufix);
    timerTicks_ = 0;
    timer_->reset();
    // Starts the clock even when show() was called without a timeout, and the wait begins again
    // from 0.
    timer_->start();
}

rt::Registration Loading::setCallback(int timeout, std::function<void()> callback) {
    // Never on the warning or the sign-out count.
    if (timeout == WARNING_TICK || timeout == SIGN_OUT_TICK) {
        --timeout;
    }
    callbackTimeout_ = timeout;
    callback_ = std::move(callback);
    return rt::Registration([self = rt::WeakRef<Loading>(this), id = ++callbacks_] {
        // The weak reference lets the registration outlive the overlay, and the id keeps an old
        // registration from silencing a newer callback.
        auto overlay = self.lock();
        // The wait keeps its tick and still closes there; only its screen is not called.
        if (overlay && overlay->callbacks_ == id && overlay->callback_) {
            // An empty action rather than null: with null, runCallback() would return without
            // hiding, and the sign-out tick would no longer be held off.
            overlay->callback_ = [] {};
        }
    });
}

void Loading::setTopbar(bool topbar) {
    bg_->setY(topbar ? TopBar::height() * Device::fratio : 0);
}

void Loading::remove() {
    if (alpha() == 0) {
        return;
    }
    Motion::alpha(*this, 0, 0.2, {.onComplete = [this] {
        // Removal may drop the last reference to the overlay, so this one keeps it alive until the
        // handler returns.
        rt::Ref<Loading> keep(this);
        if (parent()) {
            parent()->removeChild(this);
        }
    }});
}

void Loading::onTick(rt::TimerEvent&) {
    // The actions below run outside code that may let go of the overlay while this method is still
    // using it.
    rt::Ref<Loading> keep(this);
    const int count = timerTicks_;
    // Advanced first: an action that sets the count back to 0 leaves it there.
    timerTicks_ = count + 1;
    // The count is compared before it is advanced, so the first tick tests 0 and a timeout of 5
    // fires on the sixth. Only an exact match counts; a tick already passed is not met again until
    // the count is set back. This test comes first, so a callback sharing the warning's tick would
    // suppress the warning, hence the shift in setCallback().
    if (count == callbackTimeout_) {
        runCallback();
    } else if (count == WARNING_TICK) {
        MainModel::notify(MainModel::instance().getText(WARNING_TEXT), 0);
    } else if (count == SIGN_OUT_TICK && !callback_) {
        hide();
        if (auto& users = MainModel::instance().userController) {
            users->logout();
        }
    }
}

void Loading::runCallback() {
    if (!callback_) {
        return;
    }
    // Runs a copy, since the callback may call show(), hide() or setCallback(), each of which
    // replaces the stored function while it would still be executing.
    const auto callback = callback_;
    const int showsBefore = shows_;
    callback();
    // A callback that showed the overlay again keeps waiting with what it set.
    if (shows_ == showsBefore) {
        // A callback that only calls setCallback(), without show(), ends up here too, and hide()
        // discards what it set.
        hide();
    }
}
