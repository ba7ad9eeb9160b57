// The settings screen: the account's name and e-mail, the password form shown only while
// editing, and a save that sends nothing.

#include "account/AccountFixture.h"
#include "framework/StageButtons.h"

namespace account_test {
namespace {

using Notice = RecordingNotification::Notice;

// Opens the settings section before each test, so each one starts idle on that screen. The helpers
// drive it by tapping the shown buttons rather than by calling the section's methods.
class SettingsTest : public AccountFixture {
  protected:
    void SetUp() override {
        AccountFixture::SetUp();
        go("settings");
    }

    SettingsSection& settings() { return screen<SettingsSection>(); }
    std::vector<rt::TextField*> passwords() {
        return {&settings().password(), &settings().newpassword(), &settings().reppassword()};
    }
    // The controls by the look each shows: idle, or while editing.
    void pressEdit() { press("btEditOn"); }
    // The save button goes by a different name in each state, so the state is read at the moment
    // of the press. Asking for the name that is not showing would fail in press().
    void pressSave() { press(settings().editing() ? "btSaveDown" : "btSaveOff"); }

    /// Presses and releases the centre of the topmost shown button of region `name`.
    void press(const std::string& name) {
        // A fatal assertion leaves only press(), not the test that called it: the failure is
        // recorded and the test goes on without the tap.
        const auto button = StageButtons::find(stage(), name);
        ASSERT_TRUE(button) << "no " << name << " shows";
        host().tap(button->rect.x + button->rect.width / 2,
                   button->rect.y + button->rect.height / 2);
    }
};

TEST_F(SettingsTest, ShowsTheNameInCapitalsAndTheEmailWithThePasswordsHidden) {
    EXPECT_EQ(settings().username().text(), "ANA SOUSA");
    EXPECT_EQ(settings().email().text(), "ana@example.com");
    for (rt::TextField* field : passwords()) {
        EXPECT_FALSE(field->visible());
        EXPECT_TRUE(field->displayAsPassword());
        EXPECT_EQ(field->type(), rt::TextFieldType::DYNAMIC);
    }
}

TEST_F(SettingsTest, SaveWhileIdleDoesNothing) {
    pressSave();
    EXPECT_FALSE(settings().editing());
    EXPECT_TRUE(notification->notices.empty());
    EXPECT_TRUE(apiRequests().empty());
}

TEST_F(SettingsTest, SaveWhileEditingSaysAvailableSoonAndRestoresThePlaceholders) {
    pressEdit();
    ASSERT_TRUE(settings().editing());
    for (rt::TextField* field : passwords()) {
        EXPECT_TRUE(field->visible());
        EXPECT_FALSE(field->displayAsPassword()) << "placeholders are readable";
        EXPECT_EQ(field->type(), rt::TextFieldType::INPUT);
    }
    // Focus is what empties the placeholder and turns masking on, and it also directs the typed
    // text below to this field.
    stage().setFocus(&settings().newpassword());
    EXPECT_TRUE(settings().newpassword().displayAsPassword());
    EXPECT_EQ(settings().newpassword().text(), "");
    stage().textInput("hunter2");

    pressSave();
    EXPECT_FALSE(settings().editing());
    // Comparing the whole list also proves that exactly one notice was raised.
    EXPECT_EQ(notification->notices, (std::vector<Notice>{{"Available Soon!", 2, 4, 0}}));
    EXPECT_EQ(settings().password().text(), "OLD PASSWORD");
    EXPECT_EQ(settings().newpassword().text(), "NEW PASSWORD");
    EXPECT_EQ(settings().reppassword().text(), "REPEAT PASSWORD");
    for (rt::TextField* field : passwords()) {
        EXPECT_FALSE(field->visible());
    }
    EXPECT_TRUE(apiRequests().empty());
}

// Leaving by navigation must end editing just as a save does. The section is read again after the
// move, when another one is on screen.
TEST_F(SettingsTest, LeavingWhileEditingEndsIdle) {
    pressEdit();
    go("home", SectionDirection::RIGHT);
    EXPECT_FALSE(settings().editing());
    EXPECT_FALSE(settings().password().visible());
}

}  // namespace
}  // namespace account_test
