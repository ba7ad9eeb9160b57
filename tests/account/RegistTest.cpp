// The registration form: placeholders and focus, the three checks in order, the request and
// both kinds of reply.

#include "account/AccountFixture.h"

namespace account_test {
namespace {

using json = nlohmann::json;
using Notice = RecordingNotification::Notice;

// Opens the "register" section before each test, so a test body starts with the form on screen.
// The helpers reach the live section through the base fixture instead of building a form of their
// own.
class RegistTest : public AccountFixture {
  protected:
    void SetUp() override {
        // An override replaces the base version, so the base set-up has to be called by hand, and
        // before the navigation that follows it.
        AccountFixture::SetUp();
        go("register");
    }

    RegistSection& form() { return screen<RegistSection>(); }
    /// The "REGIST" button's centre, in design units.
    void pressRegist() { tapDesign(160, 345); }
    // Picks out the API requests whose action is "newUser", so that other calls do not upset the
    // counts. The result holds copies in the order they were recorded, and an empty one means that
    // no registration was sent.
    std::vector<rt::FakeHttpClient::Request> registrations() const {
        std::vector<rt::FakeHttpClient::Request> found;
        for (const auto& request : apiRequests()) {
            if (request.field("action") == "newUser") {
                found.push_back(request);
            }
        }
        return found;
    }
    // Sets the texts directly without moving the focus, so an empty string stays empty instead of
    // turning back into the placeholder.
    void fill(const std::string& name, const std::string& username, const std::string& email,
              const std::string& password, const std::string& again) {
        form().realname().setText(name);
        form().username().setText(username);
        form().email().setText(email);
        form().password().setText(password);
        form().passwordAgain().setText(again);
    }
};

TEST_F(RegistTest, FieldsStartWithTheirPlaceholdersAndMaskThePasswords) {
    EXPECT_EQ(form().realname().text(), "NAME");
    EXPECT_EQ(form().username().text(), "USERNAME");
    EXPECT_EQ(form().email().text(), "EMAIL");
    EXPECT_EQ(form().password().text(), "PASSWORD");
    EXPECT_EQ(form().passwordAgain().text(), "REPEAT PASSWORD");
    EXPECT_FALSE(form().email().displayAsPassword());
    EXPECT_TRUE(form().password().displayAsPassword());
    EXPECT_TRUE(form().passwordAgain().displayAsPassword());
}

// Walks the focus from field to field, because a placeholder is swapped in or out only as a field
// gains or loses it.
TEST_F(RegistTest, FocusEmptiesAPlaceholderAndLeavingAnEmptyFieldRestoresIt) {
    stage().setFocus(&form().email());
    EXPECT_EQ(form().email().text(), "");
    stage().setFocus(&form().realname());
    EXPECT_EQ(form().email().text(), "EMAIL");
    EXPECT_EQ(form().realname().text(), "");
    form().realname().setText("Carla");
    stage().setFocus(&form().passwordAgain());
    EXPECT_EQ(form().realname().text(), "Carla");
    stage().setFocus(&form().realname());
    EXPECT_EQ(form().realname().text(), "Carla") << "typed text is not a placeholder";
    // Compares the whole list, so the hint must come from the repeat field alone: focusing the
    // e-mail and name fields adds no notice.
    EXPECT_EQ(notification->notices, (std::vector<Notice>{{"Repeat your password", 2, 4, 0}}));
}

// One row of the checks table. The field list is either empty or holds exactly five texts, since
// the test reads indexes 0 to 4 without checking the size.
struct Case {
    const char* what;
    std::vector<std::string> fields;  // name, username, email, password, repeat; empty: untouched
    std::string shown;
};

// GoogleTest finds this by argument lookup and prints the row's description in its output. It has
// to stay in the same namespace as Case.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class RegistChecksTest : public RegistTest, public testing::WithParamInterface<Case> {};

TEST_P(RegistChecksTest, ShowsOnlyTheFirstFailureAndSendsNothing) {
    const auto& f = GetParam().fields;
    // An empty list leaves the placeholders in the form, and the guard also keeps f[0] to f[4]
    // from being read out of an empty vector.
    if (!f.empty()) {
        fill(f[0], f[1], f[2], f[3], f[4]);
    }
    pressRegist();
    // Matching the full list shows that checking stops at the first failure: a second notice would
    // make the vectors differ.
    EXPECT_EQ(notification->notices, (std::vector<Notice>{{GetParam().shown, 0, 2, 0}}));
    EXPECT_TRUE(registrations().empty());
}

// The rows fix the order name, e-mail, passwords. "Al" is reported before the bad address beside
// it, and "alice@" before the differing passwords. In the untouched form "NAME" is long enough to
// pass, so "EMAIL" is the first text to fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistChecksTest,
    testing::Values(
        Case{"untouched fields: the placeholder NAME passes", {}, "Email not valid!"},
        Case{"every fault", {"Al", "", "not-an-email", "secret1", "secret2"}, "Name is too short!"},
        Case{"bad e-mail and differing passwords",
             {"Alice", "alice", "alice@", "secret1", "secret2"},
             "Email not valid!"},
        Case{"differing passwords",
             {"Alice", "alice", "alice@example.com", "secret1", "secret2"},
             "Passwords do not match!"}));

TEST_F(RegistTest, AValidFormWithAnEmptyUserNameIsSentAndSuccessGoesToSignIn) {
    fill("Alice", "", "alice@example.com", "secret1", "secret1");
    pressRegist();
    // Stops the test here if nothing was sent, since at(0) would throw on an empty vector.
    ASSERT_EQ(registrations().size(), 1u);
    const auto sent = registrations().at(0);
    EXPECT_EQ(sent.field("name"), "Alice");
    // Checks that the key is present as well as empty: the empty user name is sent, not left out.
    EXPECT_TRUE(sent.hasField("username"));
    EXPECT_EQ(sent.field("username"), "");
    EXPECT_EQ(sent.field("email"), "alice@example.com");
    EXPECT_EQ(sent.field("password"), "secret1");
    EXPECT_EQ(sent.field("repassword"), "secret1");
    EXPECT_FALSE(overlay->visible()) << "no overlay while registering";

    answer(json{{"code", 1}, {"msg", "Registration complete!"}, {"values", {{"id_user", 9}}}});
    // On success the screen shows its own text and not the msg of the reply, unlike the refusal in
    // the next test.
    EXPECT_EQ(notification->notices, (std::vector<Notice>{{"Regist Ok!", 1, 4, 1}}));
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "login");
    EXPECT_EQ(form().realname().text(), "Alice") << "the fields keep their texts for the run";
}

// The user name "al" gets past the form and is turned down only by the reply, so its length is not
// one of the form's own checks.
TEST_F(RegistTest, ARefusalShowsTheServersMessageAndStays) {
    fill("Alice", "al", "alice@example.com", "secret1", "secret1");
    pressRegist();
    answer(json{{"code", -1}, {"msg", "Username is too short!"}});
    EXPECT_EQ(notification->notices, (std::vector<Notice>{{"Username is too short!", 0, 4, 0}}));
    // Waits as long as the success test does, so a delayed change of section would show up in the
    // next check.
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "register");
}

}  // namespace
}  // namespace account_test
