/*
 * Builds the whole screen in the constructor: the frame and its bar, a randomly picked avatar and
 * a delayed sign-out. The avatar loads on its own time and is drawn on the canvas by a listener
 * once it is complete. The bar's signal and the sign-out run independently of each other, so a
 * caller that moves on must call distroy to stop the sign-out.
 */
#include "view/game/online/QuizRoundWaiting.h"

#include <random>

#include "controllers/FilesController.h"
#include "controllers/UserController.h"
#include "framework/CanvasControl.h"
#include "framework/Device.h"
#include "framework/PointM.h"
#include "model/MainModel.h"
#include "runtime/core/Event.h"
#include "runtime/display/Sprite.h"
#include "view/components/BarTimerSimple.h"
#include "view/sections/quiz/RoundScreenFrame.h"

namespace {

constexpr int STILL_SECONDS = 1;
constexpr double SHORTER_BY = 1.5;
constexpr int PICTURE_GAP = 120;

double uniform() {
    // Static, so the generator is seeded once and later screens go on with the same sequence.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(generator);
}

}  // namespace

QuizRoundWaiting::QuizRoundWaiting(rt::Sprite& parent, CanvasControl& canvas, int timeout)
    : canvas_(canvas) {
    canvas.lock();
    bar_ = round_screen::drawFrame(parent, canvas, "FINAL ROUND SCORES",
                                   "Waiting for everyone to generate the final results...");
    canvas.unlock();
    bar_->animate(timeout - SHORTER_BY, STILL_SECONDS, TIMEOUT_ID);
    // Set before the load starts, because the completion listener reads it to place the picture.
    pictureY_ = round_screen::titleTop() + PICTURE_GAP;
    drawPicture();
    fallback_ = rt::Clock::main().callLater(SIGN_OUT_AFTER,
                                            [] { MainModel::instance().userController->logout(); });
}

QuizRoundWaiting::~QuizRoundWaiting() = default;

void QuizRoundWaiting::drawPicture() {
    const auto& avatars = MainModel::avatars;
    const std::optional<int> index = pickAvatar(static_cast<int>(avatars.size()), uniform());
    if (!index) {
        return;
    }
    const int size = AVATAR_SIZE * Device::f;
    picture_ = rt::make<rt::PictureView>();
    // The screen owns the picture and the picture owns this listener, so a strong reference here
    // would keep both alive for good.
    picture_->addListener(rt::Event::COMPLETE, [self = rt::WeakRef(this)](rt::Event&) {
        auto screen = self.lock();
        if (!screen || !screen->picture_->bitmapData()) {
            return;
        }
        const rt::BitmapData& image = *screen->picture_->bitmapData();
        // The picture was requested at AVATAR_SIZE times Device::f, so its width is divided by
        // that factor before centring: 240 at a factor of 2 counts as 120.
        PointM place = PointM(0, screen->pictureY_).centerXv(image.width() / double(Device::f));
        screen->canvas_.drawBitmapP(place, image);
    });
    picture_->load(FilesController::getImagePath(avatars[*index].image), rt::PictureScale::FIT,
                   size, size);
}

void QuizRoundWaiting::distroy() {
    fallback_.cancel();
    // A picture still loading must not land on the next screen.
    picture_ = nullptr;
}

std::optional<int> QuizRoundWaiting::pickAvatar(int count, double random) {
    // Any avatar but the first; a table of one has only the first to show.
    if (count < 2) {
        return count == 1 ? std::optional<int>(0) : std::nullopt;
    }
    // With 5 avatars a draw of 0 gives 1 and a draw of 0.99 gives 3 + 1 = 4, so index 0 is never
    // picked and the last one can be.
    return static_cast<int>((count - 1) * random) + 1;
}

rt::Signal<int>& QuizRoundWaiting::timeOutSignal() const {
    return bar_->timeOutSignal;
}
