#pragma once
// The "settings" screen: the account's name and e-mail, and a password form shown only while
// editing. Changing the password is not served yet: saving says so and sends nothing.

#include <optional>
#include <string>
#include <vector>

#include "framework/CanvasControl.h"
#include "framework/PointM.h"
#include "framework/Section.h"
#include "model/UserModel.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/TextField.h"
#include "view/components/EditSaveControls.h"

class SettingsSection : public Section {
  public:
    /// Text 19: "Available Soon!".
    static constexpr int SOON_TEXT = 19;

    void edit();
    void save();

    bool editing() const { return editing_; }
    const rt::TextField& username() const { return *username_; }
    const rt::TextField& email() const { return *email_; }
    rt::TextField& password() const { return *password_; }
    rt::TextField& newpassword() const { return *newpassword_; }
    rt::TextField& reppassword() const { return *reppassword_; }

  protected:
    void onInit() override;
    void onTransitionIn() override;
    void onTransitionOut() override;

  private:
    void draw();
    rt::Ref<rt::TextField> addPasswordField(int y, const std::string& placeholder);
    /// Back to idle: the password fields hidden, masked and holding their placeholders.
    void stopEditing();
    void onPasswordFocus(rt::FocusEvent& event);
    void onLeft(rt::Event& event);

    rt::Ref<CanvasControl> canvas_;
    std::optional<EditSaveControls> controls_;
    bool editing_ = false;
    rt::Ref<UserModel> _user;
    PointM posEdit;
    PointM posSave;
    rt::Ref<rt::TextField> name_;
    rt::Ref<rt::TextField> username_;
    rt::Ref<rt::TextField> email_;
    rt::Ref<rt::TextField> password_;
    rt::Ref<rt::TextField> newpassword_;
    rt::Ref<rt::TextField> reppassword_;
    std::vector<std::pair<rt::TextField*, std::string>> placeholders_;
};
