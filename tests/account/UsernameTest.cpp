// The one-time user-name change: the two-look controls, the field's limit and selection, the
// two pop-ups, the request and the sign-out after it.

#include "account/AccountFixture.h"
#include "events/ZulmoEvent.h"
#include "view/components/SimplePopUp.h"

namespace account_test {
namespace {

using json = nlohmann::json;

// Starts on the user-name screen. A change runs through edit, save, a confirming pop-up, the
// request and a closing pop-up, and the helpers below drive those steps.
class UsernameTest : public AccountFixture {
  protected:
    void SetUp() override {
        AccountFixture::SetUp();
        go("username");
    }

    UsernameSection& username() { return screen<UsernameSection>(); }
    // The controls' centres in design units (the column is centred on the 320 design width).
    void pressEdit() {
        tapDesign(160, 271);
        // Lets a little time pass after the tap before a test looks at the editing state, the
        // focus or the selection.
        step(20);
    }
    void pressSave() { tapDesign(160, 327); }

    /// Presses button `index` (0 the left one) of the open pop-up's row.
    void pressPopUpButton(int index, int count) {
        SimplePopUp* popUp = username().popUp();
        // A failed ASSERT leaves only this helper and not the calling test, so the test carries on
        // with its own checks.
        ASSERT_NE(popUp, nullptr);
        const int f = Device::f;
        // The width of the whole button row in design units. Two buttons give two widths and one
        // gap; a single button gives just its width.
        const double row =
            count * SimplePopUp::BUTTON_WIDTH + (count - 1) * SimplePopUp::BUTTON_GAP;
        // Centres the row on the device width. The row is in design units, so it is multiplied by
        // f before the subtraction, and so is the offset of the chosen button.
        const double left = (CORE::stageWidthDevice() - row * f) / 2 +
                            index * (SimplePopUp::BUTTON_WIDTH + SimplePopUp::BUTTON_GAP) * f;
        // Measured up from the pop-up's bottom edge, so the result holds whatever height the text
        // lines give the pop-up.
        const double top = popUp->_y() + popUp->_height() -
                           (SimplePopUp::BUTTON_HEIGHT + SimplePopUp::BOTTOM_MARGIN) * f;
        // Aims 20 design units inside the button's top left corner, then applies the ratio to get
        // the coordinates that the host's tap takes.
        host().tap((left + 20 * f) * Device::ratio, (top + 20 * f) * Device::ratio);
        step(300);  // the fade out
    }
    /// The texts the open pop-up shows.
    std::vector<std::string> popUpLines() {
        // Needs an open pop-up, as the pointer is used without a check. Only direct children that
        // are text fields count, and their texts come back in child order.
        std::vector<std::string> lines;
        for (const auto& child : username().popUp()->children()) {
            if (auto* field = dynamic_cast<rt::TextField*>(child.get())) {
                lines.push_back(field->text());
            }
        }
        return lines;
    }
    // Keeps only the requests for the name change, so a test can tell "not sent" from "something
    // else was sent".
    std::vector<rt::FakeHttpClient::Request> purchases() const {
        std::vector<rt::FakeHttpClient::Request> found;
        for (const auto& request : apiRequests()) {
            if (request.field("action") == "purchaseUsername") {
                found.push_back(request);
            }
        }
        return found;
    }
};

// The title keeps the account's own spelling, while the editable field holds it in capitals.
TEST_F(UsernameTest, ShowsTheNameAndTheFieldInCapitalsIdle) {
    EXPECT_EQ(username().usernameTitle().text(), "Ana Sousa");
    EXPECT_EQ(username().username().text(), "ANA SOUSA");
    EXPECT_FALSE(username().editing());
    EXPECT_EQ(username().username().type(), rt::TextFieldType::DYNAMIC);
    // Save while idle does nothing.
    pressSave();
    EXPECT_EQ(username().popUp(), nullptr);
}

TEST_F(UsernameTest, EditSelectsAllTextAndTakesAtMostTwentyCharacters) {
    pressEdit();
    rt::TextField& field = username().username();
    ASSERT_TRUE(username().editing());
    EXPECT_EQ(field.type(), rt::TextFieldType::INPUT);
    EXPECT_EQ(stage().focus(), &field);
    EXPECT_EQ(field.selectionBeginIndex(), 0);
    // "ANA SOUSA" has nine characters with the space, so a selection from 0 to 9 covers all of it.
    EXPECT_EQ(field.selectionEndIndex(), 9);
    // Typing replaces the selection, cut at 20; edit while editing changes nothing.
    stage().textInput("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Of the 26 letters typed, the first 20 remain, A to T. The old name is gone because it was
    // selected.
    EXPECT_EQ(field.text(), "ABCDEFGHIJKLMNOPQRST");
    pressEdit();
    EXPECT_TRUE(username().editing());
    EXPECT_EQ(field.text(), "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(UsernameTest, AnUntouchedFieldSendsTheUpperCasedNameAndTheReplySignsOut) {
    pressEdit();
    pressSave();
    // Editing ends at the save itself, before the pop-up has been answered.
    EXPECT_FALSE(username().editing());
    EXPECT_EQ(username().username().type(), rt::TextFieldType::DYNAMIC);
    EXPECT_EQ(popUpLines(),
              (std::vector<std::string>{"This operation is free!", "You can do this just once!",
                                        "Are you sure?"}));
    pressPopUpButton(0, 2);
    ASSERT_EQ(purchases().size(), 1u);
    EXPECT_EQ(purchases()[0].field("id_user"), "77");
    // The field's text is sent as it stands, so confirming without typing sends the capitals and
    // not "Ana Sousa".
    EXPECT_EQ(purchases()[0].field("username"), "ANA SOUSA");
    EXPECT_TRUE(overlay->visible());
    EXPECT_FALSE(overlay->watchdogRunning());

    // Whatever the reply holds, the change counts as done.
    answer(json{{"code", 0}, {"msg", "ignored"}});
    EXPECT_FALSE(overlay->visible());
    EXPECT_EQ(popUpLines(), (std::vector<std::string>{"Congratulations ANA SOUSA!",
                                                      "Login back to use your new name!"}));
    pressPopUpButton(0, 1);
    EXPECT_FALSE(user().userLoggedIn);
    // The button helper has already stepped 300, so the screen is unchanged 1290 after the press
    // and has moved to sign-in by 1890, although the user is signed out well before that.
    step(990);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "username");
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "login");
}

// Covers both answers to the pop-up: the right button sends nothing and keeps the text, the left
// one sends even an empty name.
TEST_F(UsernameTest, CancelKeepsTheTypedTextUntilShownAgainAndAnEmptyFieldIsSent) {
    pressEdit();
    stage().textInput("Bruno");
    pressSave();
    pressPopUpButton(1, 2);
    EXPECT_TRUE(purchases().empty());
    EXPECT_EQ(username().username().text(), "Bruno");

    pressEdit();
    // Starting an edit selects the whole text, so one backspace empties the field.
    stage().keyDown(rt::KeyboardEvent::BACKSPACE);
    EXPECT_EQ(username().username().text(), "");
    pressSave();
    pressPopUpButton(0, 2);
    ASSERT_EQ(purchases().size(), 1u);
    EXPECT_TRUE(purchases()[0].hasField("username"));
    EXPECT_EQ(purchases()[0].field("username"), "");

    go("home", SectionDirection::RIGHT);
    go("username");
    // Showing the screen again refills the field from the account, which still has its old name
    // because the request was not answered.
    EXPECT_EQ(username().username().text(), "ANA SOUSA");
}

TEST_F(UsernameTest, AFailedRequestLeavesTheScreenIdleWithoutOverlayOrPopUp) {
    pressEdit();
    pressSave();
    pressPopUpButton(0, 2);
    ASSERT_TRUE(overlay->visible());
    http.fail();
    EXPECT_FALSE(overlay->visible());
    EXPECT_EQ(username().popUp(), nullptr);
    EXPECT_FALSE(username().editing());
    // A failed request leaves the user signed in. A reply leads to the sign-out even when its code
    // is 0, as the earlier test shows.
    EXPECT_TRUE(user().userLoggedIn);
}

// Leaving has to undo everything the edit switched on: the editing state, the input type and the
// focus on the field.
TEST_F(UsernameTest, LeavingWhileEditingEndsIdle) {
    pressEdit();
    ASSERT_TRUE(username().editing());
    go("home", SectionDirection::RIGHT);
    EXPECT_FALSE(username().editing());
    EXPECT_EQ(username().username().type(), rt::TextFieldType::DYNAMIC);
    EXPECT_NE(stage().focus(), &username().username());
}

}  // namespace
}  // namespace account_test
