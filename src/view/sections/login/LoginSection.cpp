/*
 * Takes the player from a stored or chosen identity to the home screen in stages, each started by
 * the answer to the one before. A guest or provider sign-in ends in doLogin, whose reply comes
 * back through onLogin; a good reply fills the shared model and loads the user's components,
 * USER_LOAD_COMPLETE opens the game-server link, and red5Connect moves on to "home". The user
 * type, kept both in the store and in user_, decides which sign-in the next start repeats. The
 * overlay covers the waiting and is closed on failure or once the screen has slid out.
 */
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
#include "model/LoginReply.h"
#include "model/MainModel.h"
#include "model/SectionNavigator.h"
#include "model/UserModel.h"
#include "model/Utils.h"
#include "model/vo/ConfigsVO.h"
#include "runtime/net/Reachability.h"
#include "services/APICall.h"
#include "services/Red5Conn.h"
#include "view/sections/quiz/QuizSection.h"

namespace {

using json = nlohmann::json;

// Stored items.
const std::string USER_TYPE = "user-type";
// The guest pair is kept apart from the device pair, so a provider sign-in does not overwrite the
// guest's name and password.
const std::string USERNAME_GUEST = "username-guest";
const std::string PASSWORD_GUEST = "password-guest";
const std::string USERNAME_DEVICE = "username-device";
const std::string PASSWORD_DEVICE = "password-device";

// Entries of the texts table.
constexpr int GAME_CENTER_FIRST_TEXT = 2;
constexpr int GOOGLE_PLAY_FIRST_TEXT = 3;
constexpr int SERVER_DOWN_TEXT = 6;
constexpr int CONNECTION_LOST_TEXT = 7;
constexpr int DISCONNECTED_TEXT = 8;
constexpr int GUEST_TEXT = 10;
constexpr int INCORRECT_TEXT = 11;
constexpr int GUEST_ACCESS_TEXT = 29;
constexpr int FETCHING_TEXT = 32;
constexpr int UNPROCESSED_TEXT = 34;

const std::string OFFLINE_TEXT = "Please connect to internet to play!";
const std::string PLAYERS_TEXT = "ONLINE PLAYERS ";

// Layout, in design units.
constexpr int LOGO_TOP = 20;
constexpr int LOGO_TO_BUTTONS = 65;
// Measured from buttonsPosition_, where the overlay's band sits: with a logo 100 high the band is
// at 20 + 100 + 65 = 185 and the buttons are at 185 + 32 = 217.
constexpr int BUTTONS_BELOW = 32;
constexpr int BUTTON_GAP = 10;
constexpr int BAR_HEIGHT = 22;

constexpr int LOGIN_VERSION = 10001;

std::string text(int id) {
    return MainModel::instance().getText(id);
}

}  // namespace

LoginSection::LoginSection() = default;

// Defined here and not in the header, which has just forward declarations of CanvasControl and
// ISocialGame, the types two of its Ref members hold.
LoginSection::~LoginSection() = default;

// Writes both copies together: the stored one is read back by onInit at the next start, the one in
// user_ by autoLogin and loginSucceeded during this run.
void LoginSection::setUserType(const std::string& type) {
    saveItem(USER_TYPE, type);
    user_->type = type;
}

// Leaves the user type alone, so the caller has to set it first, as loginResponseFacebook does.
void LoginSection::registOrLoginGameCenterUser(const std::string& id, const std::string& player,
                                               const std::string& email) {
    saveItem(USERNAME_DEVICE, player);
    saveItem(PASSWORD_DEVICE, id);
    doLogin(player, id, true, email);
}

void LoginSection::goRegist() {
    SectionNavigator::main().gotoSection("register", SectionDirection::LEFT);
}

// The order matters. The provider is chosen before autoLogin tests for it, the players field is
// made by draw before listen connects the signal that writes to it, and the stored type is loaded
// just before autoLogin reads it.
void LoginSection::onInit() {
    MainModel& model = MainModel::instance();
    userController_ = model.userController;
    user_ = model.userModel;
    chooseProvider();
    draw();
    MainModel::RED5->remote.getUsers();
    listen();
    user_->type = loadItem(USER_TYPE);
    autoLogin();
}

// Leaves gameCenter_ null when the platform has no supported provider. The provider button is
// drawn all the same, and doLoginGameCenter and autoLogin test for null.
void LoginSection::chooseProvider() {
    if (Device::ios() && MainModel::instance().facebook->isSupported()) {
        const rt::Ref<FacebookController> facebook = MainModel::instance().facebook;
        // The facebook profile arrives through this signal, some time after doLoginGameCenter has
        // started the sign-in.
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
    buttonsPosition_ = LOGO_TOP + static_cast<int>(R::LogoIntro.height) + LOGO_TO_BUTTONS;
    canvas_ = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
    addChild(canvas_);
    MainModel::loading().setText(text(FETCHING_TEXT));
    showLoading();

    canvas_->lock();
    PointM logo(0, LOGO_TOP);
    canvas_->drawSheetP(logo.centerX(R::LogoIntro), R::LogoIntro);

    const rt::Rect& providerUp = Device::ios() ? R::LoginGameCenter : R::LoginGooglePlayUp;
    const rt::Rect& providerDown = Device::ios() ? R::LoginGameCenterDown : R::LoginGooglePlayDown;
    PointM guest(0, buttonsPosition_ + BUTTONS_BELOW);
    // The two buttons are centred as one block. With widths of 120 and 130 the block is 120 + 10 +
    // 130 = 260 wide, and the provider's button starts 130 to the right of the guest's.
    guest.centerXv(R::LoginPlayGuest.width + BUTTON_GAP + providerUp.width);
    canvas_->createSheetButtonP(guest, R::LoginPlayGuest, R::LoginPlayGuestDown,
                                [this](const EventData&) { doLoginGuest(); });
    PointM provider = guest.cp().add(R::LoginPlayGuest.width + BUTTON_GAP);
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
    const double top = std::floor((bottom - BAR_HEIGHT * Device::f) * ratio) / ratio;
    // The height is taken from the rounded top, so the bar still reaches the bottom edge. With a
    // stage height of 480, f 1.1 and ratio 1.5, the top would be 455.8, or pixel 683.7; it is
    // floored to 683, which is 455.33, and the bar becomes 24.67 high instead of 24.2.
    auto bar = rt::make<Box>(CORE::stageWidthDevice(), bottom - top, Colors::darkBlue);
    bar->setY(top);
    addChild(bar);

    onlineUsers_ = TextFieldMobile::setText(this, "scores-online-players", "ONLINE PLAYERS...",
                                            std::trunc(CORE::stageWidthDef()), BAR_HEIGHT);
    // Centres the text itself in the bar. The field's gutter lies above the text, so it is taken
    // off the field's y.
    const double textTop = top + (bottom - top - onlineUsers_->textHeight()) / 2;
    onlineUsers_->setY(textTop - rt::TextField::GUTTER);
}

// The handles are kept in members because the handlers work on this screen. The link's signals
// stay connected while other screens are shown, which is why red5Connect has to check the current
// path.
void LoginSection::listen() {
    CentralEventSystem& bus = CentralEventSystem::singleton();
    registrations_.push_back(bus.listen(ZulmoEvent::LOGIN, this, &LoginSection::onLogin));
    registrations_.push_back(
        bus.listen(ZulmoEvent::FORCE_REGIST, this, &LoginSection::onForceRegist));
    registrations_.push_back(
        bus.listen(ZulmoEvent::USER_LOAD_COMPLETE, this, &LoginSection::onUserLoadComplete));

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
    // A guest type alone is not enough: without a stored name doLoginGuest would register a new
    // guest at start-up, so that is left to a press of the button. The type is a reference to the
    // field that setUserType rewrites, and it is not read again after either call.
    if (!loadItem(USERNAME_GUEST).empty() && type == UserController::GUEST) {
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
    MainModel::notify(OFFLINE_TEXT, 0, 3);
    MainModel::loading().hide();
    return false;
}

// Signs in with the stored guest, or registers a new one if no name is stored. Being offline ends
// it before the user type is changed.
void LoginSection::doLoginGuest() {
    if (!hasInternetAccess()) {
        return;
    }
    setUserType(UserController::GUEST);
    MainModel::loading().setText(text(GUEST_ACCESS_TEXT));
    const std::string username = loadItem(USERNAME_GUEST);
    if (!username.empty()) {
        doLogin(username, loadItem(PASSWORD_GUEST));
        return;
    }
    const std::string password = Utils::generatePassword(8);
    // Saved before the request, because onForceRegist takes the password from the store and just
    // the username from the reply.
    saveItem(PASSWORD_GUEST, password);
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
        MainModel::notify(text(Device::ios() ? GAME_CENTER_FIRST_TEXT : GOOGLE_PLAY_FIRST_TEXT), 0);
        return;
    }
    // This starts the provider's sign-in without setting the user type. On the facebook path
    // loginResponseFacebook sets it once a usable profile has come.
    gameCenter_->login();
    showLoading();
}

// The common end of the guest and provider paths. It sends the request and returns; the answer
// arrives as a LOGIN event in onLogin.
void LoginSection::doLogin(const std::string& username, const std::string& password, bool device,
                           const std::string& email) {
    MainModel::loading().setText("Connecting to zulmo server");
    // Cleared so that red5Disconnect reports a lost link again after an earlier sign-out.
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
                          {"version", LOGIN_VERSION}});
}

// A profile that comes when the player is already signed in is ignored. Email and id are both
// required, while an empty name is let through.
void LoginSection::loginResponseFacebook(const json& profile) {
    if (user_->userLoggedIn) {
        return;
    }
    const LoginReply::Profile player = LoginReply::profileOf(profile);
    if (player.email.empty() || player.id.empty()) {
        MainModel::loading().hide();
        MainModel::notify(text(GAME_CENTER_FIRST_TEXT), 0);
        return;
    }
    // Set before the request goes out: if the type were still GUEST when the reply came,
    // loginSucceeded would store the provider player's name and password as the guest's.
    setUserType(UserController::FACEBOOK);
    registOrLoginGameCenterUser(player.id, player.name, player.email);
}

// The second half of a guest's registration: the reply supplies the username, the store supplies
// the password saved by doLoginGuest, and the new guest then signs in like a returning one.
void LoginSection::onForceRegist(ZulmoEvent& event) {
    const std::string username = LoginReply::textOf(event.values(), "username");
    saveItem(USERNAME_GUEST, username);
    MainModel::loading().setText("Welcome " + username + "!", "");
    doLogin(loadItem(USERNAME_GUEST), loadItem(PASSWORD_GUEST));
}

void LoginSection::onLogin(ZulmoEvent& event) {
    // Null when the event carries no JSON. The Refused case dereferences the pointer, so outcomeOf
    // has to give another outcome for null.
    const json* reply = std::get_if<json>(&event.data);
    switch (LoginReply::outcomeOf(reply)) {
        case LoginReply::Outcome::Unanswered:
            loginUnanswered();
            break;
        case LoginReply::Outcome::Succeeded:
            loginSucceeded(event.values());
            break;
        case LoginReply::Outcome::Refused:
            loginRefused(LoginReply::textOf(*reply, "msg"));
            break;
        case LoginReply::Outcome::Incorrect:
            loginIncorrect();
            break;
    }
}

// Fills the shared model from the reply and starts loading the user's components. The player is
// not marked as signed in yet: that waits for red5Connect, after USER_LOAD_COMPLETE has opened the
// link. The overlay is not hidden here, since the sign-in is still under way.
void LoginSection::loginSucceeded(const json& values) {
    MainModel::loading().setText("Loading user data");
    user_->userLogingIn = false;
    MainModel::configs = ConfigsVO(values);
    MainModel::avatars = LoginReply::avatarsOf(values);
    MainModel::levels = LoginReply::levelsOf(values);
    user_->update(values);
    userController_->loadUserComponents();
    // The name and password in the reply replace the stored ones, so the next automatic sign-in
    // uses what the server last sent.
    if (user_->type == UserController::GUEST) {
        saveItem(USERNAME_GUEST, LoginReply::textOf(values, "username"));
        saveItem(PASSWORD_GUEST, LoginReply::textOf(values, "password"));
        MainModel::notify(text(GUEST_TEXT), 1);
    }
}

// Shows the server's own message. Unlike loginIncorrect it keeps the stored credentials and the
// user type, so the same sign-in can be tried again.
void LoginSection::loginRefused(const std::string& message) {
    MainModel::loading().hide();
    MainModel::notify(message, 0);
    user_->reset();
}

void LoginSection::loginIncorrect() {
    MainModel::loading().hide();
    MainModel::notify(text(INCORRECT_TEXT), 0);
    user_->reset();
    // Both pairs are emptied, whichever one was used. With no guest name stored, the next guest
    // sign-in registers a new guest instead of repeating the rejected one.
    for (const std::string& key :
         {USERNAME_DEVICE, PASSWORD_DEVICE, USERNAME_GUEST, PASSWORD_GUEST}) {
        saveItem(key, "");
    }
    setUserType("");
}

// An empty or unreadable reply says nothing about the credentials, so they all stay.
void LoginSection::loginUnanswered() {
    MainModel::loading().hide();
    MainModel::notify(text(UNPROCESSED_TEXT), 0);
    user_->reset();
}

void LoginSection::onUserLoadComplete(ZulmoEvent&) {
    MainModel::RED5->connect();
}

void LoginSection::onTransitionIn() {
    // Cleared on each entry, so that loginResponseFacebook accepts a profile again after a
    // sign-out.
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

// Handles first connections and reconnections. A first one completes the sign-in and goes to
// "home"; a reconnection leaves the player on the current screen, unless that is the login screen,
// where it completes the sign-in too.
void LoginSection::red5Connect(const std::string&, bool reconnected) {
    user_->available = true;
    MainModel::RED5->getUsers();
    if (reconnected) {
        // An id of -1 means no room. With another id the player is signed into that room again, as
        // the link is a new one.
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
    // Silent after a sign-out the player knows of, and after red5ServerDown, whose own notice
    // already explains the lost link.
    if (!user_->userLogOut && !serverDown_) {
        MainModel::notify(text(DISCONNECTED_TEXT), 2, 4);
    }
}

// The link could not be restored, so the player is signed out and brought back here from whichever
// screen is open, sliding the opposite way to the entry to "home".
void LoginSection::red5UnableToReconnect(const std::string&) {
    MainModel::loading().hide();
    MainModel::notify(text(CONNECTION_LOST_TEXT), 0);
    userController_->logout();
    SectionNavigator::main().gotoSection("login", SectionDirection::RIGHT);
}

void LoginSection::red5ServerDown(const std::string&) {
    MainModel::notify(text(SERVER_DOWN_TEXT), 0, 10);
    MainModel::loading().hide();
    // From here on red5Disconnect adds no notice of its own.
    serverDown_ = true;
}

// Replaces the placeholder set by drawPlayersBar: 57 players read "ONLINE PLAYERS 57".
void LoginSection::onlinePlayersUpdated(int players) {
    onlineUsers_->setText(PLAYERS_TEXT + std::to_string(players));
}
