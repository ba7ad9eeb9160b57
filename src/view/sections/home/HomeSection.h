#pragma once
// The "home" screen: the logo, the carousel of the three game modes, the profile strip, the
// command grid and the level bar. Every arrival ends a game still open and refreshes the
// profile; the back key asks whether to leave the application.

#include <string>

#include "controllers/UserController.h"
#include "framework/CanvasControl.h"
#include "framework/ItemEvent.h"
#include "framework/Section.h"
#include "model/UserModel.h"
#include "runtime/core/Registration.h"
#include "runtime/core/Signal.h"
#include "view/components/BarScore.h"
#include "view/components/SimplePopUp.h"
#include "view/sections/home/HomeCommands.h"
#include "view/sections/home/Menu.h"
#include "view/sections/home/ProfileLabels.h"

class HomeSection : public Section {
  public:
    /// The exit confirmation's pop-up id.
    static constexpr unsigned EXIT_POPUP = 5;
    /// The stored flag of the one-time hint about the free user-name change.
    static inline const std::string MESSAGE_SHOWN = "message_shown";
    /// Text 39: "You can change your username once for free in your profile!".
    static constexpr int HINT_TEXT = 39;
    static inline const std::string EXIT_QUESTION = "Do you really want to exit?";

    ~HomeSection() override;

    /// A swipe with horizontal offset `offsetX`: a swipe to the left selects the next item to
    /// the right, kept within the carousel. One without offset has no direction and is ignored.
    void onSwipe(double offsetX);

    /// The carousel selection, 1 to 3.
    int direction() const { return direction_; }
    Menu* menu() const { return menu_.get(); }
    ProfileLabels* profileLabels() const { return prfLbl_.get(); }
    BarScore* barScore() const { return barScore_.get(); }
    CanvasControl* canvas() const { return canvas_.get(); }
    /// The exit confirmation while it is open, else null.
    SimplePopUp* exitPopUp() const { return popShowing_ ? pop_.get() : nullptr; }

  protected:
    void onInit() override;
    void onTransitionIn() override;
    void onTransitionOut() override;

  private:
    void buildLayout();
    /// The carousel, its band's top at `bandTop` design units.
    void buildCarousel(int bandTop);
    void showHintOnce();
    void endQuizMode();
    void onArrived(rt::Event& event);
    void onMenuClick(ItemEvent& event);
    void onPopupExit(rt::Event& event);
    void onPopupResponse(ItemEvent& event);
    void onPopupClosed(ItemEvent& event);
    void stopListeningToPopUp();

    rt::Ref<CanvasControl> canvas_;
    rt::Ref<BarScore> barScore_;
    int direction_ = 2;
    int menuItens_ = Menu::ITEMS;
    rt::Ref<Menu> menu_;
    rt::Ref<ProfileLabels> prfLbl_;
    rt::Ref<HomeCommands> commands_;
    rt::Ref<SimplePopUp> pop_;
    bool popShowing_ = false;
    rt::Ref<UserController> userController_;
    rt::Ref<UserModel> userModel_;
    rt::ScopedConnection swipes_;
    rt::Registration popUpExit_;
    rt::Registration menuClick_;
    /// Heard while the exit question is up.
    rt::Registration popUpResponse_;
    rt::Registration popUpClosed_;
};
