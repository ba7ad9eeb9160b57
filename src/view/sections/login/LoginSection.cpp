#include "view/sections/login/LoginSection.h"

#include <cmath>

#include "controllers/FacebookController.h"
#include "controllers/GooglePlay.h"
#include "controllers/RoomController.h"
#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/Box.h"
#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/ILoading.h"
#include "framework/PointM.h"
#include "framework/SectionDirection.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/ReplyValue.h"
#include "model/SectionNavigator.h"
#include "model/UserModel.h"
#include "model/Utils.h"
#include "model/vo/AvatarVO.h"
#include "model/vo/ConfigsVO.h"
#include "model/vo/LevelVO.h"
#include "runtime/net/Reachability.h"
#include "runtime/store/EncryptedStore.h"
#include "services/APICall.h"
#include "services/Red5Conn.h"
#include "view/sections/quiz/QuizSection.h"

namespace {

using json = nlohmann::json;

// Stored items.
const std::string kUserType = "user-type";
const std::string kUsernameGuest = "username-guest";
const std::string kPasswordGuest = "password-guest";
const std::string kUsernameDevice = "username-device";
const std::string kPasswordDevice = "password-device";

// Entries of the texts table.
constexpr int kGameCenterFirstText = 2;
constexpr int kGooglePlayFirstText = 3;
constexpr int kServerDownText = 6;
constexpr int kConnectionLostText = 7;
constexpr int kDisconnectedText = 8;
constexpr int kGuestText = 10;
constexpr int kIncorrectText = 11;
constexpr int kGuestAccessText = 29;
constexpr int kFetchingText = 32;
constexpr int kUnprocessedText = 34;

const std::string kOfflineText = "Please connect to internet to play!";
const std::string kPlayersText = "ONLINE PLAYERS ";

// Layout, in design units.
constexpr int kLogoTop = 20;
constexpr int kLogoToButtons = 65;
constexpr int kButtonsBelow = 32;
constexpr int kButtonGap = 10;
constexpr int kBarHeight = 22;

constexpr int kLoginVersion = 10001;

/// The member as text; "" when absent or null.
std::string textOf(const json& object, const std::string& key) {
    const json* value = ReplyValue::member(object, key);
    return value && !value->is_null() ? ReplyValue::toText(*value) : "";
}

/// Element `index` of a list entry; null when the entry is no list or too short.
json elementOf(const json& entry, std::size_t index) {
    return entry.is_array() && index < entry.size() ? entry[index] : json();
}

std::vector<AvatarVO> avatarsOf(const json& values) {
    std::vector<AvatarVO> avatars;
    const json* list = ReplyValue::member(values, "avatars");
    if (!list || !list->is_array()) {
        return avatars;
    }
    for (const json& entry : *list) {
        const int id = static_cast<int>(avatars.size()) + 1;
        avatars.emplace_back(
            json{{"id", id}, {"name", elementOf(entry, 0)}, {"image", elementOf(entry, 1)}});
    }
    return avatars;
}

std::vector<LevelVO> levelsOf(const json& values) {
    std::vector<LevelVO> levels;
    const json* list = ReplyValue::member(values, "levels");
    if (!list || !list->is_array()) {
        return levels;
    }
    for (const json& entry : *list) {
        const int id = static_cast<int>(levels.size()) + 1;
        levels.emplace_back(json{{"id", id}, {"points", ReplyValue::toInt(entry)}});
    }
    return levels;
}

std::string text(int id) {
    return MainModel::instance().getText(id);
}

}  // namespace

LoginSection::LoginSection() = default;

LoginSection::~LoginSection() {
    for (sigc::connection& subscription : subscriptions_) {
        subscription.disconnect();
    }
}

void LoginSection::saveItem(const std::string& key, const std::string& value) {
    const std::string stored = value + std::to_string(dataVersion);
    rt::EncryptedStore::main().setItem(key,
                                       std::vector<std::uint8_t>(stored.begin(), stored.end()));
}

std::string LoginSection::loadItem(const std::string& key) {
    const auto stored = rt::EncryptedStore::main().getItem(key);
    if (!stored || stored->empty()) {
        return "";
    }
    // The final digit is the data version; it is dropped, not compared.
    return std::string(stored->begin(), stored->end() - 1);
}

void LoginSection::setUserType(const std::string& type) {
    saveItem(kUserType, type);
    user_->type = type;
}

void LoginSection::registOrLoginGameCenterUser(const std::string& id, const std::string& player,
                                               const std::string& email) {
    saveItem(kUsernameDevice, player);
    saveItem(kPasswordDevice, id);
    doLogin(player, id, true, email);
}

void LoginSection::goRegist() {
    SectionNavigator::main().gotoSection("register", SectionDirection::LEFT);
}

void LoginSection::onInit() {
    MainModel& model = MainModel::instance();
    userController_ = model.userController.get();
    user_ = model.userModel;
    chooseProvider();
    draw();
    MainModel::RED5->remote.getUsers();
    listen();
    user_->type = loadItem(kUserType);
    autoLogin();
}

void LoginSection::chooseProvider() {
    if (Device::ios() && MainModel::instance().facebook->isSupported()) {
        const rt::Ref<FacebookController> facebook = MainModel::instance().facebook;
        subscriptions_.push_back(facebook->loginResult.add(
            [this](const json& profile) { loginResponseFacebook(profile); }));
        gameCenter_ = facebook;
    } else if (Device::android() && rt::GamesSdk::main().isSupported()) {
        gameCenter_ = rt::make<GooglePlay>();
    }
    if (gameCenter_) {
        gameCenter_->registerEvents(*this);
    }
}

void LoginSection::draw() {
    // Known before the overlay first shows, so its band sits at the buttons from the start.
    buttonsPosition_ = kLogoTop + static_cast<int>(R::LogoIntro.height) + kLogoToButtons;
    canvas_ = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
    addChild(canvas_);
    MainModel::loading().setText(text(kFetchingText));
    showLoading();

    canvas_->lock();
    PointM logo(0, kLogoTop);
    canvas_->drawSheetP(logo.centerX(R::LogoIntro), R::LogoIntro);

    const rt::Rect& providerUp = Device::ios() ? R::LoginGameCenter : R::LoginGooglePlayUp;
    const rt::Rect& providerDown = Device::ios() ? R::LoginGameCenterDown : R::LoginGooglePlayDown;
    PointM guest(0, buttonsPosition_ + kButtonsBelow);
    guest.centerXv(R::LoginPlayGuest.width + kButtonGap + providerUp.width);
    canvas_->createSheetButtonP(guest, R::LoginPlayGuest, R::LoginPlayGuestDown,
                                [this](const EventData&) { doLoginGuest(); });
    PointM provider = guest.cp().add(R::LoginPlayGuest.width + kButtonGap);
    canvas_->createSheetButtonP(provider, providerUp, providerDown,
                                [this](const EventData&) { doLoginGameCenter(); });

    canvas_->unlock();
    drawPlayersBar();
}

// A box rather than canvas art: the canvas is cut to whole device units and would leave the
// screen's last pixel row uncovered.
void LoginSection::drawPlayersBar() {
    const double ratio = Device::ratio;
    const double bottom = CORE::stageHeightDevice();
    // The top edge on a whole pixel, so it is sharp.
    const double top = std::floor((bottom - kBarHeight * Device::f) * ratio) / ratio;
    auto bar = rt::make<Box>(CORE::stageWidthDevice(), bottom - top, Colors::darkBlue);
    bar->setY(top);
    addChild(bar);

    onlineUsers_ = TextFieldMobile::setText(this, "scores-online-players", "ONLINE PLAYERS...",
                                            std::trunc(CORE::stageWidthDef()), kBarHeight);
    const double textTop = top + (bottom - top - onlineUsers_->textHeight()) / 2;
    onlineUsers_->setY(textTop - rt::TextField::GUTTER);
}

void LoginSection::listen() {
    CentralEventSystem& bus = CentralEventSystem::singleton();
    bus.addEventListener(ZulmoEvent::LOGIN, this, &LoginSection::onLogin);
    bus.addEventListener(ZulmoEvent::FORCE_REGIST, this, &LoginSection::onForceRegist);
    bus.addEventListener(ZulmoEvent::USER_LOAD_COMPLETE, this, &LoginSection::onUserLoadComplete);

    Red5Conn& link = *MainModel::RED5;
    subscriptions_.push_back(link.red5ConnectedSignal.add(
        [this](const std::string& code, bool reconnected) { red5Connect(code, reconnected); }));
    subscriptions_.push_back(
        link.red5DisconnectedSignal.add([this](const std::string& code) { red5Disconnect(code); }));
    // A double login needs no answer here.
    subscriptions_.push_back(link.red5UnableToConnectSignal.add(
        [this](const std::string& code) { red5UnableToReconnect(code); }));
    subscriptions_.push_back(
        link.red5ServerDown.add([this](const std::string& code) { red5ServerDown(code); }));
    subscriptions_.push_back(link.onlinePlayersUpdatedSignal.add(
        [this](int players) { onlinePlayersUpdated(players); }));
}

void LoginSection::showLoading() {
    MainModel::loading().show(false, buttonsPosition_);
}

void LoginSection::autoLogin() {
    const std::string& type = user_->type;
    if (!loadItem(kUsernameGuest).empty() && type == UserController::GUEST) {
        doLoginGuest();
    } else if (gameCenter_ &&
               (type == UserController::GOOGLE_PLAY || type == UserController::GAME_CENTER ||
                type == UserController::FACEBOOK)) {
        doLoginGameCenter();
    }
    // The automatic sign-in waits with the buttons free; the request shows the overlay again.
    MainModel::loading().hide();
}

bool LoginSection::hasInternetAccess() {
    if (rt::Reachability::main().isOnline()) {
        return true;
    }
    MainModel::notify(kOfflineText, 0, 3);
    MainModel::loading().hide();
    return false;
}

void LoginSection::doLoginGuest() {
    if (!hasInternetAccess()) {
        return;
    }
    setUserType(UserController::GUEST);
    MainModel::loading().setText(text(kGuestAccessText));
    const std::string username = loadItem(kUsernameGuest);
    if (!username.empty()) {
        doLogin(username, loadItem(kPasswordGuest));
        return;
    }
    const std::string password = Utils::generatePassword(8);
    saveItem(kPasswordGuest, password);
    MainModel::API->call(ZulmoEvent::FORCE_REGIST, "newGuestUser", {{"password", password}});
    showLoading();
}

void LoginSection::doLoginGameCenter() {
    if (!hasInternetAccess()) {
        return;
    }
    if (!gameCenter_) {
        // No provider on this device: the player is told where to sign in first.
        MainModel::loading().hide();
        MainModel::notify(text(Device::ios() ? kGameCenterFirstText : kGooglePlayFirstText), 0);
        return;
    }
    gameCenter_->login();
    showLoading();
}

void LoginSection::doLogin(const std::string& username, const std::string& password, bool device,
                           const std::string& email) {
    MainModel::loading().setText("Connecting to zulmo server");
    user_->userLogOut = false;
    user_->userLogingIn = true;
    showLoading();
    MainModel::API->call(ZulmoEvent::LOGIN, "doLogin",
                         {{"username", username},
                          {"password", password},
                          {"facebook", password},
                          {"email", email},
                          {"device", device ? 1 : 0},
                          {"ios", Device::ios() ? 1 : 0},
                          {"android", Device::android() ? 1 : 0},
                          {"version", kLoginVersion}});
}

void LoginSection::loginResponseFacebook(const json& profile) {
    if (user_->userLoggedIn) {
        return;
    }
    const std::string id = textOf(profile, "id");
    const json* properties = ReplyValue::member(profile, "properties");
    const std::string email = properties ? textOf(*properties, "email") : "";
    if (email.empty() || id.empty()) {
        MainModel::loading().hide();
        MainModel::notify(text(kGameCenterFirstText), 0);
        return;
    }
    setUserType(UserController::FACEBOOK);
    registOrLoginGameCenterUser(id, textOf(profile, "name"), email);
}

void LoginSection::onForceRegist(ZulmoEvent& event) {
    const std::string username = textOf(event.values(), "username");
    saveItem(kUsernameGuest, username);
    MainModel::loading().setText("Welcome " + username + "!", "");
    doLogin(loadItem(kUsernameGuest), loadItem(kPasswordGuest));
}

void LoginSection::onLogin(ZulmoEvent& event) {
    const json* reply = std::get_if<json>(&event.data);
    const json* code = reply ? ReplyValue::member(*reply, "code") : nullptr;
    if (!code || code->is_null()) {
        loginUnanswered();
        return;
    }
    const double number = ReplyValue::toNumber(*code);
    if (number > 0) {
        loginSucceeded(event.values());
    } else if (number < 0) {
        loginRefused(textOf(*reply, "msg"));
    } else {
        loginIncorrect();
    }
}

void LoginSection::loginSucceeded(const json& values) {
    MainModel::loading().setText("Loading user data");
    user_->userLogingIn = false;
    MainModel::configs = ConfigsVO(values);
    MainModel::avatars = avatarsOf(values);
    MainModel::levels = levelsOf(values);
    user_->update(values);
    userController_->loadUserComponents();
    if (user_->type == UserController::GUEST) {
        saveItem(kUsernameGuest, textOf(values, "username"));
        saveItem(kPasswordGuest, textOf(values, "password"));
        MainModel::notify(text(kGuestText), 1);
    }
}

void LoginSection::loginRefused(const std::string& message) {
    MainModel::loading().hide();
    MainModel::notify(message, 0);
    user_->reset();
}

void LoginSection::loginIncorrect() {
    MainModel::loading().hide();
    MainModel::notify(text(kIncorrectText), 0);
    user_->reset();
    for (const std::string& key :
         {kUsernameDevice, kPasswordDevice, kUsernameGuest, kPasswordGuest}) {
        saveItem(key, "");
    }
    setUserType("");
}

// An empty or unreadable reply says nothing about the credentials, so they all stay.
void LoginSection::loginUnanswered() {
    MainModel::loading().hide();
    MainModel::notify(text(kUnprocessedText), 0);
    user_->reset();
}

void LoginSection::onUserLoadComplete(ZulmoEvent&) {
    MainModel::RED5->connect();
}

void LoginSection::onTransitionIn() {
    user_->userLoggedIn = false;
    // A game still open ends with the sign-out.
    if (auto* quiz = dynamic_cast<QuizSection*>(CORE::getSection("quiz"))) {
        quiz->destroy();
    }
    slideIn();
}

void LoginSection::onTransitionOut() {
    // Heard after the navigator's own handler, which was registered when this screen was made:
    // the transition completes, then the overlay closes.
    addEventListener(EVENT_TRANSITION_OUT_COMPLETE, this, &LoginSection::onLeft);
    slideOut();
}

void LoginSection::onLeft(rt::Event&) {
    MainModel::loading().hide();
}

void LoginSection::red5Connect(const std::string&, bool reconnected) {
    user_->available = true;
    MainModel::RED5->getUsers();
    if (reconnected) {
        if (MainModel::ROOM->id != -1) {
            MainModel::ROOM->signInRoom(MainModel::ROOM->id);
        }
        if (SectionNavigator::main().currentPath() != "login") {
            return;
        }
    }
    user_->userLogingIn = false;
    user_->userLoggedIn = true;
    SectionNavigator::main().gotoSection("home", SectionDirection::LEFT);
}

void LoginSection::red5Disconnect(const std::string&) {
    if (!rt::Reachability::main().isOnline()) {
        userController_->logout();
    }
    if (!user_->userLogOut && !serverDown_) {
        MainModel::notify(text(kDisconnectedText), 2, 4);
    }
}

void LoginSection::red5UnableToReconnect(const std::string&) {
    MainModel::loading().hide();
    MainModel::notify(text(kConnectionLostText), 0);
    userController_->logout();
    SectionNavigator::main().gotoSection("login", SectionDirection::RIGHT);
}

void LoginSection::red5ServerDown(const std::string&) {
    MainModel::notify(text(kServerDownText), 0, 10);
    MainModel::loading().hide();
    serverDown_ = true;
}

void LoginSection::onlinePlayersUpdated(int players) {
    onlineUsers_->setText(kPlayersText + std::to_string(players));
}
