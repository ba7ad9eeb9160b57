/*
 * Carries the player from sign-in to sign-out around one user model, which profile replies keep up
 * to date. Loading the player starts two pictures and arms a flag; the big picture's completion or
 * failure, or the default pictures at once, then raises USER_LOAD_COMPLETE and disarms it. Signing
 * out clears the model and the stored type before the game is told to end, and the sign-in screen
 * follows a second later.
 */
#include "controllers/UserController.h"

#include "controllers/FilesController.h"
#include "controllers/ILoginSection.h"
#include "events/ZulmoEvent.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/SectionDirection.h"
#include "framework/Trace.h"
#include "model/MainModel.h"
#include "model/ReplyValue.h"
#include "model/SectionNavigator.h"
#include "runtime/core/Clock.h"
#include "services/APICall.h"
#include "services/Red5Conn.h"

namespace {

bool isWebAddress(const std::string& text) {
    return text.starts_with("http://") || text.starts_with("https://");
}

// Scales design units to the device: with Device::f at 2, 37 units load into a box of 74 by 74.
rt::Ref<rt::PictureView> fittedPicture(const std::string& path, int designUnits) {
    auto picture = rt::make<rt::PictureView>();
    const int size = designUnits * Device::f;
    picture->load(path, rt::PictureScale::FIT, size, size);
    return picture;
}

}  // namespace

UserController::UserController(const nlohmann::json& data) {
    // The text form of an object is "[object Object]", so no member of it reaches the trace.
    trace("UserController: " + ReplyValue::toText(data));
    if (!data.is_null()) {
        model_->update(data);
    }
    profileScore_ = CentralEventSystem::singleton().listen(ZulmoEvent::GET_PROFILE_SCORE, this,
                                                           &UserController::onProfileScore);
}

// Guest and Facebook players count as not connected here.
bool UserController::isDeviceConnected() const {
    return model_->type == GAME_CENTER || model_->type == GOOGLE_PLAY;
}

void UserController::onProfileScore(ZulmoEvent& event) {
    model_->update(event.values());
}

void UserController::loadUserComponents() {
    loadUserPicture();
    // Set after loadUserPicture(), which clears the flag on its way out; set earlier, the
    // announcement would be lost.
    announce_ = true;
    if (defaultPictures_) {
        announceLoaded();
    }
}

// A web address wins over the avatar. With five avatars, index 4 is the last one accepted; 5 or -1
// without an own picture falls back to the default. An empty avatar table gives the default even
// to a player with an own picture.
void UserController::loadUserPicture() {
    const auto& avatars = MainModel::avatars;
    const bool ownPicture = isWebAddress(model_->image);
    const bool knownAvatar =
        model_->avatar >= 0 && static_cast<std::size_t>(model_->avatar) < avatars.size();
    if (avatars.empty() || (!ownPicture && !knownAvatar)) {
        loadDefaultUserPicture();
    } else {
        loadPictures(ownPicture ? model_->image
                                : FilesController::getImagePath(avatars[model_->avatar].image));
    }
    // Called on its own, a picture change raises no USER_LOAD_COMPLETE, and an announcement still
    // pending from an earlier load is dropped.
    announce_ = false;
}

void UserController::loadPictures(const std::string& path) {
    defaultPictures_ = false;
    model_->picSmall = fittedPicture(path, SMALL_PICTURE);
    model_->picBig = fittedPicture(path, BIG_PICTURE);
    // Only the big picture is followed, so the small one neither delays nor triggers the
    // announcement.
    model_->picBig->addEventListener(rt::Event::COMPLETE, this,
                                     &UserController::onBigPictureComplete);
    model_->picBig->addEventListener(rt::PictureView::IO_ERROR, this,
                                     &UserController::onBigPictureFailed);
}

void UserController::loadDefaultUserPicture() {
    // No listener is attached to the default pictures, so this flag is what tells
    // loadUserComponents() to announce by itself.
    defaultPictures_ = true;
    const std::string path = FilesController::getImagePath("Avatar00.png");
    model_->picSmall = fittedPicture(path, SMALL_PICTURE);
    model_->picBig = fittedPicture(path, BIG_PICTURE);
}

void UserController::onBigPictureComplete(rt::Event&) {
    announceLoaded();
}

// A picture that cannot be read would leave the sign-in waiting until the watchdog signs the
// player out again, so the default pictures stand in for it.
void UserController::onBigPictureFailed(rt::Event&) {
    loadDefaultUserPicture();
    announceLoaded();
}

void UserController::announceLoaded() {
    if (!announce_) {
        return;
    }
    // Cleared before dispatching, so a listener that starts another load can arm the flag again
    // without it being wiped here.
    announce_ = false;
    ZulmoEvent loaded(ZulmoEvent::USER_LOAD_COMPLETE);
    CentralEventSystem::singleton().dispatchEvent(loaded);
}

// The reply comes back as GET_PROFILE_SCORE and reaches the model through onProfileScore().
void UserController::updateScoreData() {
    MainModel::API->call(ZulmoEvent::GET_PROFILE_SCORE, "getProfileScore",
                         {{"id_user", model_->id}});
}

// Saving an empty type stores just the version digit, "4", which loadItem() reads back as "". The
// game link may be null, in which case there is nothing to disconnect.
void UserController::logout() {
    model_->userLoggedIn = false;
    model_->userLogOut = true;
    model_->reset();
    // The stored type goes, so the next start signs in only when asked; the credentials stay.
    ILoginSection::saveItem("user-type", "");
    if (MainModel::RED5) {
        MainModel::RED5->disconnect();
    }
    ZulmoEvent exitGame(ZulmoEvent::EXIT_GAME, std::string());
    CentralEventSystem::singleton().dispatchEvent(exitGame);
    // The callback captures nothing, so it does not depend on this controller still being alive
    // when it runs.
    rt::Clock::main().callLater(
        1000, [] { SectionNavigator::main().gotoSection("login", SectionDirection::RIGHT); });
}
