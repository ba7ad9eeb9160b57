#pragma once
// The "register" screen: a sign-up form of five fields that creates an account through the
// API, after three checks on the client. Fields start with their placeholders and keep what
// was typed for the whole run.

#include <string>
#include <vector>

#include "framework/CanvasControl.h"
#include "framework/Section.h"
#include "runtime/core/Registration.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/TextField.h"

class ZulmoEvent;

class RegistSection : public Section {
  public:
    static inline const std::string REPEAT_HINT = "Repeat your password";
    static inline const std::string NAME_TOO_SHORT = "Name is too short!";
    static inline const std::string EMAIL_NOT_VALID = "Email not valid!";
    static inline const std::string PASSWORDS_DIFFER = "Passwords do not match!";
    static inline const std::string REGIST_OK = "Regist Ok!";
    static constexpr int NAME_MIN = 3;

    /// The press of "REGIST": the checks, then the request when all pass.
    void regist();

    rt::TextField& realname() const { return *realname_; }
    rt::TextField& username() const { return *username_; }
    rt::TextField& email() const { return *email_; }
    rt::TextField& password() const { return *password_; }
    rt::TextField& passwordAgain() const { return *passwordAgain_; }

  protected:
    void onInit() override;
    void onTransitionIn() override;
    void onTransitionOut() override;

  private:
    struct Entry {
        rt::Ref<rt::TextField> field;
        std::string placeholder;
    };

    void draw();
    void drawButton(int y);
    rt::Ref<rt::TextField> addField(int y, const std::string& placeholder, bool masked);
    /// The text of the first failing check, or "".
    std::string firstFailure() const;
    const Entry* entryOf(const rt::Event& event) const;
    void onFocusIn(rt::FocusEvent& event);
    void onFocusOut(rt::FocusEvent& event);
    void onRegist(ZulmoEvent& event);

    rt::Ref<CanvasControl> canvas_;
    rt::Ref<rt::TextField> realname_;
    rt::Ref<rt::TextField> username_;
    rt::Ref<rt::TextField> email_;
    rt::Ref<rt::TextField> password_;
    rt::Ref<rt::TextField> passwordAgain_;
    std::vector<Entry> fields_;
    rt::Registration regist_;
};
