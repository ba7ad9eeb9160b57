/*
 * Builds the application's shared objects at start-up and answers the screens' common requests
 * from them. init() subscribes to the network state and, on Android, the back key, then creates
 * the controllers, the API client and the game-server link. The link, client, room controller and
 * data tables are static, so resetForTests() clears them separately from the model instance. Back
 * presses move through SectionNavigator and raise events on the central event system, while losing
 * the network logs the player out.
 */
#include "model/MainModel.h"

#include <cmath>
#include <stdexcept>

#include "controllers/FacebookController.h"
#include "controllers/FilesController.h"
#include "controllers/RoomController.h"
#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/ILoading.h"
#include "framework/INotification.h"
#include "framework/SectionDirection.h"
#include "framework/TivelCore.h"
#include "framework/Version.h"
#include "model/SectionNavigator.h"
#include "model/UserModel.h"
#include "runtime/core/Resets.h"
#include "runtime/display/InputEvents.h"
#include "runtime/net/Reachability.h"
#include "services/APICall.h"
#include "services/HttpPictureLoader.h"
#include "services/Red5Conn.h"

rt::Ref<APICall> MainModel::API;
rt::Ref<Red5Conn> MainModel::RED5;
rt::Ref<RoomController> MainModel::ROOM;

namespace {

/// Stands in for the overlay until one is registered as "loading".
class NoLoading : public ILoading {
  public:
    ILoading& show(bool, int, bool) override { return *this; }
    void hide() override {}
    void setText(const std::string&, const std::string&) override {}
    rt::Registration setCallback(int, std::function<void()>) override { return {}; }
    void setTopbar(bool) override {}
};

void raise(const std::string& type) {
    ZulmoEvent event(type);
    CentralEventSystem::singleton().dispatchEvent(event);
}

rt::Ref<rt::PictureView> listPicture(const std::string& file) {
    auto picture = rt::make<rt::PictureView>();
    picture->load(FilesController::getImagePath(file), rt::PictureScale::FIT, 42 * Device::f,
                  32 * Device::f);
    return picture;
}

}  // namespace

MainModel& MainModel::instance() {
    if (!instance_) {
        // The constructor stores the new object in instance_, so the pointer is not needed here.
        new MainModel();
    }
    return *instance_;
}

MainModel::MainModel() {
    if (instance_) {
        // Thrown before instance_ is touched, so the existing model stays in place.
        throw std::logic_error("Model can only be accessed through SiteModel.instance");
    }
    instance_ = this;
}

MainModel::~MainModel() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void MainModel::resetForTests() {
    // The link keeps the user model, so it goes first; the room controller lets go of the
    // link's signals before the link.
    ROOM = nullptr;
    RED5 = nullptr;
    // The destructor sets instance_ back to null; deleting null does nothing when no model was
    // made.
    delete instance_;
    API = nullptr;
    configs = ConfigsVO();
    levels.clear();
    avatars.clear();
    leagues.clear();
    FilesController::listImgUp = nullptr;
    FilesController::listImgDown = nullptr;
}

void MainModel::init() {
    if (!Version::FINAL) {
        notify(Version::toString());
    }
    if (Device::android()) {
        listenToBackKey();
    }
    // Subscribed before the user controller exists, which is why onReachabilityChanged() tests for
    // it.
    reachability_ = rt::Reachability::main().changed.add(
        [this](bool online) { onReachabilityChanged(online); });
    HttpPictureLoader::install();
    loadGameImages();
    facebook = rt::make<FacebookController>();
    userController = rt::make<UserController>();
    // Refers to the controller's own user model, not a copy, so both see the same player.
    userModel = rt::Ref<UserModel>(&userController->userModel());
    API = rt::make<APICall>(CORE::settings().getString("API_URL").value_or(""));
    RED5 = rt::make<Red5Conn>(CORE::settings().getString("RED5_URL").value_or(""), 3, 1200);
    // It subscribes to the link's round signals, so it comes after the link.
    ROOM = rt::make<RoomController>();
}

void MainModel::listenToBackKey() {
    if (!CORE::hasStage()) {
        return;
    }
    keyDown_ = CORE::stage().listen(rt::KeyboardEvent::KEY_DOWN, this, &MainModel::onKeyDown);
    keyUp_ = CORE::stage().listen(rt::KeyboardEvent::KEY_UP, this, &MainModel::onKeyUp);
}

void MainModel::notify(const std::string& message, int status, double seconds, double delay,
                       bool bottom) {
    // With nothing registered under this name, or an object of another type, the message is
    // dropped.
    if (auto* bar = dynamic_cast<INotification*>(CORE::getObject("notification"))) {
        bar->notify(message, status, seconds, delay, bottom);
    }
}

ILoading& MainModel::loading() {
    static NoLoading none;
    auto* overlay = dynamic_cast<ILoading*>(CORE::getObject("loading"));
    return overlay ? *overlay : none;
}

void MainModel::loadGameImages() {
    FilesController::listImgUp = listPicture("FriendsBtnPlus.png");
    FilesController::listImgDown = listPicture("FriendsBtnPlusDown.png");
    // Taken by reference so that the new picture lands in the table itself.
    for (AvatarVO& avatar : avatars) {
        avatar.bitmap = rt::make<rt::PictureView>();
        avatar.bitmap->load(FilesController::getImagePath(avatar.image));
    }
}

std::string MainModel::getText(int id) const {
    // A negative id turns into a huge position in the cast, so at() throws std::out_of_range for
    // it too.
    return texts.at(static_cast<std::size_t>(id)).value;
}

std::optional<std::string> MainModel::getAchievment(int id) const {
    // Matches the entry's own id, unlike getText(), which goes by position; the first match wins.
    for (const ResourceVO& entry : achivments) {
        if (entry.id == id) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// Inside the table, level n runs from levels[n - 1] to levels[n]. With 10 entries, level 12 and
// score 34000, the bounds are 30000 and 40000, so 6000 remain and percent is 0.4. Without a user
// model, or at level 0, all fields stay 0.
LevelProgress MainModel::toNextLevel() const {
    const int level = userModel ? userModel->level : 0;
    if (level <= 0) {
        return {};
    }
    const int count = static_cast<int>(levels.size());
    // Past the table every level spans 10000 points, as in UserModel::calcLevel.
    const int lower = level >= count ? (level - 9) * 10000 : levels[level - 1].points;
    const int upper = level >= count ? (level - 8) * 10000 : levels[level].points;
    const int score = userModel->score;
    LevelProgress progress;
    progress.remain = upper - score;
    progress.levelScore = upper;
    // The cast to double keeps the fraction that whole-number division would drop.
    progress.percent = upper == lower ? 0 : std::fabs(double(score - lower) / (upper - lower));
    return progress;
}

void MainModel::onKeyDown(rt::KeyboardEvent& event) {
    if (event.keyCode != rt::KeyboardEvent::BACK) {
        return;
    }
    SectionNavigator& navigator = SectionNavigator::main();
    // Read before GO_BACK is raised, so a listener that changes section does not alter the
    // decisions below.
    const std::string path = navigator.currentPath();
    raise(ZulmoEvent::GO_BACK);
    auto& stack = CORE::backSection;
    // With "home" and "shop" stacked, back on a third section pops "shop" and goes there. A top
    // entry equal to the current path stays and causes no move.
    if (!stack.empty() && stack.back() != path && path != "login") {
        const std::string previous = stack.back();
        stack.pop_back();
        navigator.gotoSection(previous, SectionDirection::RIGHT);
    } else if (stack.empty() && path != "home" && path != "login") {
        navigator.gotoSection("home", SectionDirection::RIGHT);
    }
    if (path == "home" || path == "login") {
        raise(ZulmoEvent::POPUP_EXIT);
    }
    // On the sign-in screen the operating system's own back action takes place.
    if (path != "login") {
        event.preventDefault();
    }
}

void MainModel::onKeyUp(rt::KeyboardEvent& event) {
    // Unlike the key press, the release is consumed on every section, the sign-in screen included.
    if (event.keyCode == rt::KeyboardEvent::BACK) {
        event.preventDefault();
    }
}

void MainModel::onReachabilityChanged(bool online) {
    if (!online && userController) {
        userController->logout();
    }
}

namespace {

const rt::Resets reset{rt::ResetStage::Model, &MainModel::resetForTests};

}  // namespace
