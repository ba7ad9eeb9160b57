/*
 * Builds the sign-up form once, at init, and carries a registration from the button press to the
 * server's reply. A press runs the client checks and either shows the first failure or sends the
 * request under ZulmoEvent::REGIST. The reply comes back through the central event system under
 * that same event and leads to the login screen or to the server's message. The list of fields
 * with their placeholders, filled while drawing, lets one pair of focus handlers serve all five
 * inputs.
 */
#include "view/sections/regist/RegistSection.h"

#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/SectionDirection.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/ReplyValue.h"
#include "model/SectionNavigator.h"
#include "model/Utils.h"
#include "services/APICall.h"
#include "view/components/TopBar.h"

namespace {

// Layout in design units.
constexpr int LOGO_BELOW_BAR = 20;
constexpr int LOGO_TO_SEPARATOR = 35;
constexpr int SEPARATOR_TO_FIELD = 12;
// Together with SEPARATOR_TO_FIELD this sets the form's pitch: separators stand 12 + 30 = 42
// apart, so five fields take 210.
constexpr int FIELD_TO_SEPARATOR = 30;
constexpr int SEPARATOR_TO_BUTTON = 20;
constexpr int FIELD_WIDTH = 236;
constexpr int FIELD_HEIGHT = 28;
constexpr int BUTTON_HEIGHT = 30;

/// The button's look: a filled rectangle of the field width.
rt::Ref<rt::BitmapData> buttonFace(std::uint32_t color) {
    // The OR fills the top byte, making the colour fully opaque: 0x123456 becomes 0xFF123456.
    return rt::make<rt::BitmapData>(FIELD_WIDTH * Device::f, BUTTON_HEIGHT * Device::f, false,
                                    0xFF000000 | color);
}

}  // namespace

void RegistSection::onInit() {
    draw();
    // Listens from init on, not from each entry, so coming back to the screen does not add a
    // second handler.
    regist_ =
        CentralEventSystem::singleton().listen(ZulmoEvent::REGIST, this, &RegistSection::onRegist);
}

void RegistSection::draw() {
    canvas_ = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
    addChild(canvas_);
    canvas_->lock();
    TopBar(*canvas_, "login", TopBar::NONE);
    const int logoY = TopBar::height() + LOGO_BELOW_BAR;
    canvas_->drawSheetP(PointM(0, logoY).centerX(R::logoTopo), R::logoTopo);

    int separatorY = logoY + LOGO_TO_SEPARATOR;
    // Draws a separator, puts a field under it and moves separatorY on for the next call. The
    // order of the calls is therefore the order on screen, and after the last one separatorY is
    // where the closing separator belongs.
    auto nextField = [&](const std::string& placeholder, bool masked) {
        canvas_->drawSheetP(PointM(0, separatorY).centerX(R::barraSeparadoraTop),
                            R::barraSeparadoraTop);
        const int fieldY = separatorY + SEPARATOR_TO_FIELD;
        separatorY = fieldY + FIELD_TO_SEPARATOR;
        return addField(fieldY, placeholder, masked);
    };
    realname_ = nextField("NAME", false);
    username_ = nextField("USERNAME", false);
    email_ = nextField("EMAIL", false);
    password_ = nextField("PASSWORD", true);
    passwordAgain_ = nextField("REPEAT PASSWORD", true);
    canvas_->drawSheetP(PointM(0, separatorY).centerX(R::barraSeparadoraTop),
                        R::barraSeparadoraTop);
    drawButton(separatorY + SEPARATOR_TO_BUTTON);
    canvas_->unlock();
}

void RegistSection::drawButton(int y) {
    const PointM at = PointM(0, y).centerXv(FIELD_WIDTH);
    // The handler captures this, so the button must not outlive the section.
    canvas_->createBitmapButtonP(at, buttonFace(Colors::btnUp), buttonFace(Colors::btnDown),
                                 [this](const EventData&) { regist(); });
    auto label =
        TextFieldMobile::setText(this, "button", "REGIST", FIELD_WIDTH, -1, at.clean().x, y);
    // The field is first fitted to its text, with the gutter above and below, because the centring
    // that follows needs its real height. In a button 60 pixels high, a label of 40 is moved down
    // by 10.
    label->setHeight(label->textHeight() + 2 * rt::TextField::GUTTER);
    label->setY(at.y + (BUTTON_HEIGHT * Device::f - label->height()) / 2);
}

rt::Ref<rt::TextField> RegistSection::addField(int y, const std::string& placeholder, bool masked) {
    // Centring yields a device position, and clean() brings it back to the design units that
    // setText is given here along with y.
    const int x = PointM(0, 0).centerXv(FIELD_WIDTH).clean().x;
    auto field = TextFieldMobile::setText(this, "profileEditFields", placeholder, FIELD_WIDTH,
                                          FIELD_HEIGHT, x, y, true);
    field->setType(rt::TextFieldType::INPUT);
    field->setSelectable(true);
    field->setDisplayAsPassword(masked);
    field->addEventListener(rt::FocusEvent::FOCUS_IN, this, &RegistSection::onFocusIn);
    field->addEventListener(rt::FocusEvent::FOCUS_OUT, this, &RegistSection::onFocusOut);
    // Registers the field for entryOf; a field left out of this list would get no placeholder
    // handling on focus.
    fields_.push_back({field, placeholder});
    return field;
}

// Matches by identity, not by text. The pointer returned points into fields_, so it holds only
// while no field is added, and null means the event came from elsewhere.
const RegistSection::Entry* RegistSection::entryOf(const rt::Event& event) const {
    for (const Entry& entry : fields_) {
        if (event.target() == entry.field.get()) {
            return &entry;
        }
    }
    return nullptr;
}

void RegistSection::onFocusIn(rt::FocusEvent& event) {
    const Entry* entry = entryOf(event);
    if (!entry) {
        return;
    }
    // Only text equal to the placeholder is cleared, so a value typed earlier survives a return to
    // the field.
    if (entry->field->text() == entry->placeholder) {
        entry->field->setText("");
    }
    if (entry->field == passwordAgain_) {
        MainModel::notify(REPEAT_HINT, 2, 4);
    }
}

// Puts the placeholder back only when nothing was typed, the counterpart of the clearing in
// onFocusIn.
void RegistSection::onFocusOut(rt::FocusEvent& event) {
    const Entry* entry = entryOf(event);
    if (entry && entry->field->text().empty()) {
        entry->field->setText(entry->placeholder);
    }
}

// Every check runs; placeholders count as values and the user name is left to the server.
std::string RegistSection::firstFailure() const {
    std::vector<std::string> failures;
    // A name of two characters fails and one of three passes.
    if (realname_->length() < NAME_MIN) {
        failures.push_back(NAME_TOO_SHORT);
    }
    if (!Utils::isValidEmail(email_->text())) {
        failures.push_back(EMAIL_NOT_VALID);
    }
    if (password_->text() != passwordAgain_->text()) {
        failures.push_back(PASSWORDS_DIFFER);
    }
    // The order of the checks decides which message is shown: a short name together with differing
    // passwords reports the name, and the passwords come up on a later press.
    return failures.empty() ? "" : failures.front();
}

void RegistSection::regist() {
    const std::string failure = firstFailure();
    if (!failure.empty()) {
        MainModel::notify(failure, 0, 2);
        return;
    }
    // The outcome is not handled here: onRegist receives it. The fields are left as they are, so
    // after a refusal the user can correct the entries and press again.
    MainModel::API->call(ZulmoEvent::REGIST, "newUser",
                         {{"name", realname_->text()},
                          {"username", username_->text()},
                          {"email", email_->text()},
                          {"password", password_->text()},
                          {"repassword", passwordAgain_->text()}});
}

void RegistSection::onRegist(ZulmoEvent& reply) {
    if (reply.SUCCESS()) {
        MainModel::notify(REGIST_OK, 1, 4, 1);
        SectionNavigator::main().gotoSection("login", SectionDirection::LEFT);
        return;
    }
    // The reply may hold something other than JSON, in which case get_if gives null. That case, a
    // missing msg and a null msg all end in an empty text, so the notification is raised
    // regardless.
    const nlohmann::json* body = std::get_if<nlohmann::json>(&reply.data);
    const nlohmann::json* msg = body ? ReplyValue::member(*body, "msg") : nullptr;
    MainModel::notify(msg && !msg->is_null() ? ReplyValue::toText(*msg) : "", 0, 4);
}

void RegistSection::onTransitionIn() {
    slideIn();
}

void RegistSection::onTransitionOut() {
    slideOut();
}
