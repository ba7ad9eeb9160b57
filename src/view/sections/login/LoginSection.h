#pragma once
// The "login" screen: the first screen of every run and the one every sign-out returns to. It
// signs the player in as a guest or through the platform's provider, opens the game-server
// link once the player is loaded, and handles the link's status signals for the whole run.
// Its two static operations (ILoginSection) are the only road to the device's encrypted store.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "controllers/ILoginSection.h"
#include "controllers/UserController.h"
#include "model/UserModel.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Registration.h"
#include "runtime/core/Signal.h"
#include "runtime/display/TextField.h"

class CanvasControl;
class ISocialGame;
class ZulmoEvent;

class LoginSection : public ILoginSection {
  public:
    LoginSection();
    ~LoginSection() override;

    void setUserType(const std::string& type) override;
    void registOrLoginGameCenterUser(const std::string& id, const std::string& player,
                                     const std::string& email = "") override;
    void goRegist();

    /// The y of the button row in design units; the overlay's band sits there on this screen.
    int buttonsPosition() const { return buttonsPosition_; }
    bool serverDown() const { return serverDown_; }
    const rt::TextField& onlineUsers() const { return *onlineUsers_; }
    /// The provider, none on a device without one.
    ISocialGame* gameCenter() const { return gameCenter_.get(); }

  protected:
    void onInit() override;
    void onTransitionIn() override;
    void onTransitionOut() override;

  private:
    void chooseProvider();
    void draw();
    void drawPlayersBar();
    void listen();
    /// Shows the overlay with its band at the button row.
    void showLoading();

    void autoLogin();
    /// Whether the network is usable; when not, says so and closes the overlay.
    bool hasInternetAccess();
    void doLoginGuest();
    void doLoginGameCenter();
    void doLogin(const std::string& username, const std::string& password, bool device = false,
                 const std::string& email = "");
    void loginResponseFacebook(const nlohmann::json& profile);

    void onForceRegist(ZulmoEvent& event);
    void onLogin(ZulmoEvent& event);
    void loginSucceeded(const nlohmann::json& values);
    void loginRefused(const std::string& message);
    void loginIncorrect();
    void loginUnanswered();
    void onUserLoadComplete(ZulmoEvent& event);
    void onLeft(rt::Event& event);

    void red5Connect(const std::string& code, bool reconnected);
    void red5Disconnect(const std::string& code);
    void red5UnableToReconnect(const std::string& code);
    void red5ServerDown(const std::string& code);
    void onlinePlayersUpdated(int players);

    rt::Ref<CanvasControl> canvas_;
    rt::Ref<rt::TextField> onlineUsers_;
    bool serverDown_ = false;
    rt::Ref<UserModel> user_;
    rt::Ref<UserController> userController_;
    rt::Ref<ISocialGame> gameCenter_;
    int buttonsPosition_ = 0;
    std::vector<rt::ScopedConnection> subscriptions_;
    std::vector<rt::Registration> registrations_;
};
