/*
 * Shows the account's name and e-mail and switches a password form between idle and editing.
 * `draw` builds everything once, and `stopEditing` then puts the form into its idle state. `edit`
 * opens the three password fields, while saving or leaving the screen closes them again and
 * discards what was typed. The `editing_` flag, the fields and the edit and save controls change
 * together, so a new way in or out should go through these methods.
 */
#include "view/sections/settings/SettingsSection.h"

#include "framework/CORE.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "framework/UpperCaseTextField.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "view/components/TopBar.h"

namespace {

// Layout in design units.
constexpr int NAME_BELOW_BAR = 14;
constexpr int NAME_INSET = 65;
constexpr int NAME_WIDTH = 120;
constexpr int NAME_TO_EDIT = 34;
constexpr int EDIT_TO_SEPARATOR = 16;
constexpr int SEPARATOR_TO_FIELD = 12;
constexpr int FIELD_PITCH = 40;
constexpr int FIELD_HEIGHT = 24;

constexpr int PASSWORD_SEPARATOR_LAYER = 2;

}  // namespace

void SettingsSection::onInit() {
    // The name and e-mail are copied into the text fields by `draw`, so a later change in the
    // model does not show here by itself.
    _user = MainModel::instance().userModel;
    draw();
    // Stays registered for the life of the section, so each completed exit resets the form.
    addEventListener(EVENT_TRANSITION_OUT_COMPLETE, this, &SettingsSection::onLeft);
}

void SettingsSection::draw() {
    canvas_ = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
    canvas_->addLayer(1);
    canvas_->addLayer(2);
    addChild(canvas_);
    canvas_->lock();
    TopBar(*canvas_, "home", TopBar::NONE);

    // The edit control's left edge and width set the column for the fields below, in design units.
    const int left = PointM(0, 0).centerX(R::btEditOn).clean().x;
    const int width = static_cast<int>(R::btEditOn.width);
    const int nameY = TopBar::height() + NAME_BELOW_BAR;
    const std::string upperName = UpperCaseTextField::toUpper(_user->name);
    name_ = TextFieldMobile::setText(this, "playerName", upperName, NAME_WIDTH, -1,
                                     left + NAME_INSET, nameY, false, true, true, "left");
    const int editY = nameY + NAME_TO_EDIT;
    posEdit = PointM(left, editY);

    int separatorY = editY + static_cast<int>(R::btEditOn.height) + EDIT_TO_SEPARATOR;
    // Draws a separator on the given layer and returns the top of the field under it. A separator
    // at 100 puts its field at 112 and the next separator at 140, so the calls must run from top
    // to bottom.
    auto nextRow = [&](int layer) {
        canvas_->layer(layer).drawSheetP(PointM(0, separatorY).centerX(R::barraSeparadoraTop),
                                         R::barraSeparadoraTop);
        const int fieldY = separatorY + SEPARATOR_TO_FIELD;
        separatorY += FIELD_PITCH;
        return fieldY;
    };
    username_ = TextFieldMobile::setText(this, "profileNoEditFields", upperName, width,
                                         FIELD_HEIGHT, left, nextRow(0));
    email_ = TextFieldMobile::setText(this, "profileNoEditFields", _user->email, width,
                                      FIELD_HEIGHT, left, nextRow(0));
    password_ = addPasswordField(nextRow(PASSWORD_SEPARATOR_LAYER), "OLD PASSWORD");
    newpassword_ = addPasswordField(nextRow(PASSWORD_SEPARATOR_LAYER), "NEW PASSWORD");
    reppassword_ = addPasswordField(nextRow(PASSWORD_SEPARATOR_LAYER), "REPEAT PASSWORD");

    // As far above the bottom edge as the control's left edge is from the side.
    posSave = PointM(left, 0).alignBottom().sub(0, R::btSaveOff.height + left);
    controls_.emplace(
        *canvas_, posEdit, posSave, [this] { edit(); }, [this] { save(); });
    canvas_->unlock();
    // Has to come after the controls and the password fields exist, since it uses both. It also
    // gives the form its first idle state.
    stopEditing();
}

rt::Ref<rt::TextField> SettingsSection::addPasswordField(int y, const std::string& placeholder) {
    const int left = PointM(0, 0).centerX(R::btEditOn).clean().x;
    auto field =
        TextFieldMobile::setText(this, "profileEditFields", placeholder,
                                 static_cast<int>(R::btEditOn.width), FIELD_HEIGHT, left, y);
    field->setBorder(true);
    field->setBorderColor(Colors::gray);
    field->addEventListener(rt::FocusEvent::FOCUS_IN, this, &SettingsSection::onPasswordFocus);
    // The list holds plain pointers; the references kept in the members are what keep these fields
    // alive.
    placeholders_.emplace_back(field.get(), placeholder);
    return field;
}

void SettingsSection::onTransitionIn() {
    slideIn();
}

void SettingsSection::onTransitionOut() {
    slideOut();
}

void SettingsSection::onLeft(rt::Event&) {
    stopEditing();
}

void SettingsSection::edit() {
    // A second press while editing changes nothing, so text already typed is not disturbed.
    if (editing_) {
        return;
    }
    editing_ = true;
    for (auto& [field, placeholder] : placeholders_) {
        field->setVisible(true);
        // The mask comes off so that the placeholders can be read. `onPasswordFocus` puts it back
        // before anything is typed.
        field->setDisplayAsPassword(false);
        field->setType(rt::TextFieldType::INPUT);
        field->setSelectable(true);
        field->setMouseEnabled(true);
    }
    controls_->showEditing(true);
}

void SettingsSection::save() {
    if (!editing_) {
        return;
    }
    // Resets the form before the notice appears, so the typed passwords are gone by then.
    stopEditing();
    MainModel::notify(MainModel::instance().getText(SOON_TEXT), 2, 4);
}

void SettingsSection::stopEditing() {
    editing_ = false;
    for (auto& [field, placeholder] : placeholders_) {
        // Focus is released before the field is hidden, or the stage would keep an invisible field
        // as its input target.
        if (CORE::stage().focus() == field) {
            CORE::stage().setFocus(nullptr);
        }
        field->setVisible(false);
        field->setDisplayAsPassword(true);
        field->setType(rt::TextFieldType::DYNAMIC);
        field->setSelectable(false);
        field->setMouseEnabled(false);
        // Overwrites whatever was typed, so no password remains in the field and the next edit
        // starts from the placeholder.
        field->setText(placeholder);
    }
    controls_->showEditing(false);
}

void SettingsSection::onPasswordFocus(rt::FocusEvent& event) {
    if (auto* field = dynamic_cast<rt::TextField*>(event.target())) {
        field->setDisplayAsPassword(true);
        // Clears on every focus, not only when the placeholder is showing: returning to a field
        // means typing it again.
        field->setText("");
    }
}
