#pragma once
// The "username" screen: the player changes the user name once, free, after a confirmation;
// the server's reply is not read, and a congratulation signs the player out so the next
// sign-in loads the new name.

#include <optional>

#include "controllers/UserController.h"
#include "framework/CanvasControl.h"
#include "framework/ItemEvent.h"
#include "framework/Section.h"
#include "model/UserModel.h"
#include "runtime/core/Registration.h"
#include "runtime/display/TextField.h"
#include "view/components/EditSaveControls.h"
#include "view/components/SimplePopUp.h"

class UsernameSection : public Section {
  public:
    /// The confirmation before the request, and the congratulation after its reply.
    static constexpr unsigned CONFIRM_POPUP = 123;
    static constexpr unsigned DONE_POPUP = 124;
    static constexpr int MAX_CHARS = 20;

    void edit();
    void save();

    bool editing() const { return editing_; }
    rt::TextField& username() const { return *username_; }
    const rt::TextField& usernameTitle() const { return *usernameTitle_; }
    /// The pop-up awaiting its response, else null.
    SimplePopUp* popUp() const { return popUp_.get(); }

  protected:
    void onInit() override;
    void onTransitionIn() override;
    void onTransitionOut() override;

  private:
    void draw();
    void stopEditing();
    void openPopUp(unsigned id);
    void onPopupResponse(ItemEvent& event);
    void onCanEditName(ItemEvent& event);
    void onLeft(rt::Event& event);

    rt::Ref<CanvasControl> canvas_;
    std::optional<EditSaveControls> controls_;
    rt::Ref<rt::TextField> username_;
    rt::Ref<rt::TextField> usernameTitle_;
    rt::Ref<SimplePopUp> popUp_;
    bool editing_ = false;
    rt::Ref<UserModel> _user;
    rt::Ref<UserController> _userController;
    rt::Registration canEditName_;
    /// Heard from a question until its answer.
    rt::Registration popUpResponse_;
};
