/*
 * Draws the name form and takes a change through its steps. edit() opens the field, and save()
 * closes it and asks for confirmation; a positive answer sends the field's text, the reply opens
 * the second pop-up, and its answer logs out. The state between steps lives in editing_, popUp_
 * and the pop-up listener, and the typed name stays in the field until the next entry resets it.
 */
#include "view/sections/username/UsernameSection.h"

#include "controllers/UserController.h"
#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/ILoading.h"
#include "framework/TextFieldMobile.h"
#include "framework/UpperCaseTextField.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/UserModel.h"
#include "runtime/core/Clock.h"
#include "services/APICall.h"
#include "view/components/TopBar.h"

namespace {

// Layout in design units.
constexpr int TITLE_BELOW_BAR = 6;
constexpr int TITLE_TO_PICTURE = 24;
constexpr int PICTURE_SIZE = 60;
constexpr int PICTURE_TO_NAME = 65;
constexpr int NAME_WIDTH = 340;
constexpr int GAP = 12;
constexpr int FIELD_HEIGHT = 24;
constexpr int CONTROL_GAP = 8;

// Where the pop-ups' lines start, below the top of their content area.
constexpr int CONFIRM_LINES[] = {20, 60, 90};
constexpr int DONE_LINES[] = {20, 50};

}  // namespace

void UsernameSection::onInit() {
    MainModel& model = MainModel::instance();
    _user = model.userModel;
    _userController = model.userController;
    draw();
    // Held for the life of the screen, not just while it is shown, unlike the pop-up listener,
    // which is taken when a question opens.
    canEditName_ = CentralEventSystem::singleton().listen(ZulmoEvent::CAN_EDIT_NAME, this,
                                                          &UsernameSection::onCanEditName);
    addEventListener(EVENT_TRANSITION_OUT_COMPLETE, this, &UsernameSection::onLeft);
}

void UsernameSection::draw() {
    canvas_ = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
    canvas_->addLayer(1);
    canvas_->addLayer(2);
    addChild(canvas_);
    canvas_->lock();
    TopBar(*canvas_, "home", TopBar::NONE);
    const int titleY = TopBar::height() + TITLE_BELOW_BAR;
    canvas_->drawSheetP(PointM(0, titleY).centerX(R::StoreChangeUsernameTitle),
                        R::StoreChangeUsernameTitle);

    // The column is as wide as the edit button and centred, and its left edge is shared by the
    // picture, the field and both buttons.
    const PointM column = PointM(0, 0).centerX(R::btEditOn);
    const int left = column.clean().x;
    const int pictureY =
        titleY + static_cast<int>(R::StoreChangeUsernameTitle.height) + TITLE_TO_PICTURE;
    // The picture is optional, but the name keeps its offset of 65 units either way: 60 for the
    // picture and 5 of space.
    if (_user->picBig) {
        canvas_->drawSpriteP(PointM(left, pictureY), _user->picBig.get());
    }
    usernameTitle_ =
        TextFieldMobile::setText(this, "playerName", "", NAME_WIDTH, -1, left + PICTURE_TO_NAME,
                                 pictureY, false, true, true, "left");

    // With the picture at 100, the field starts at 100 + 60 + 12 = 172 and the edit button at 172
    // + 24 + 12 = 208.
    const int fieldY = pictureY + PICTURE_SIZE + GAP;
    username_ =
        TextFieldMobile::setText(this, "profileEditFields", "", static_cast<int>(R::btEditOn.width),
                                 FIELD_HEIGHT, left, fieldY);
    username_->setBorderColor(Colors::gray);
    username_->setSelectable(false);

    const int editY = fieldY + FIELD_HEIGHT + GAP;
    const int saveY = editY + static_cast<int>(R::btEditOn.height) + CONTROL_GAP;
    controls_.emplace(
        *canvas_, PointM(left, editY), PointM(left, saveY), [this] { edit(); }, [this] { save(); });
    canvas_->unlock();
}

void UsernameSection::onTransitionIn() {
    // draw() leaves both texts empty, so they are filled on each entry. This also discards a name
    // typed earlier but not carried through.
    usernameTitle_->setText(_user->name);
    username_->setText(UpperCaseTextField::toUpper(_user->name));
    slideIn();
}

void UsernameSection::onTransitionOut() {
    slideOut();
}

void UsernameSection::onLeft(rt::Event&) {
    stopEditing();
}

void UsernameSection::edit() {
    // A second press while editing would select the whole text again, and the next key would
    // replace what was typed.
    if (editing_) {
        return;
    }
    editing_ = true;
    username_->setType(rt::TextFieldType::INPUT);
    username_->setMaxChars(MAX_CHARS);
    username_->setSelectable(true);
    username_->setMouseEnabled(true);
    username_->setSelection(0, username_->length());
    if (Device::ios()) {
        username_->setBorder(true);
    }
    // After the press that started editing: the field drops its focus on any press that
    // reaches the stage while it has it.
    rt::Clock::main().callLater(0, [self = rt::WeakRef<UsernameSection>(this)] {
        // By the time this runs the screen may be gone or editing may have stopped, so both are
        // checked before the focus is taken.
        auto screen = self.lock();
        if (screen && screen->editing_) {
            CORE::stage().setFocus(screen->username_.get());
        }
    });
    controls_->showEditing(true);
}

void UsernameSection::save() {
    if (!editing_) {
        return;
    }
    stopEditing();
    openPopUp(CONFIRM_POPUP);
}

// Also runs on leaving when nothing was being edited, so each step must do no harm when repeated.
// Focus is dropped only if this field has it, which leaves another field's focus alone.
void UsernameSection::stopEditing() {
    editing_ = false;
    if (CORE::stage().focus() == username_.get()) {
        CORE::stage().setFocus(nullptr);
    }
    username_->setType(rt::TextFieldType::DYNAMIC);
    username_->setSelectable(false);
    username_->setMouseEnabled(false);
    username_->setBorder(false);
    controls_->showEditing(false);
}

void UsernameSection::openPopUp(unsigned id) {
    const bool confirm = id == CONFIRM_POPUP;
    popUp_ = rt::make<SimplePopUp>(id, PopUp::SIMPLE, confirm ? PopUp::OK_CANCEL : PopUp::OK);
    const std::vector<std::string> lines =
        confirm ? std::vector<std::string>{"This operation is free!", "You can do this just once!",
                                           "Are you sure?"}
                : std::vector<std::string>{"Congratulations " + username_->text() + "!",
                                           "Login back to use your new name!"};
    const int* tops = confirm ? CONFIRM_LINES : DONE_LINES;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TextFieldMobile::setTextRect(popUp_.get(), "popup-simple", lines[i],
                                     popUp_->drawArea().add(0, tops[i]), false, true, true);
    }
    // The listener is still active if the last pop-up was closed without a response; it is then
    // reused rather than registered again.
    if (!popUpResponse_.active()) {
        popUpResponse_ = CentralEventSystem::singleton().listen(ZulmoEvent::POPUP_RESPONSE, this,
                                                                &UsernameSection::onPopupResponse);
    }
    addChild(popUp_);
}

// A close control gives no response, so the listener stays for the next one.
void UsernameSection::onPopupResponse(ItemEvent& event) {
    const auto* answer = std::get_if<StatusId>(&event.data);
    // Only an answer carrying the id of the pop-up now open counts; responses to other pop-ups are
    // ignored and the listener stays.
    if (!answer || !popUp_ || answer->id != static_cast<int>(popUp_->id())) {
        return;
    }
    popUpResponse_.reset();
    // The id is read before the pop-up is released, since the branch below still needs it.
    const unsigned id = popUp_->id();
    popUp_ = nullptr;
    // Any response to the congratulation logs out, whichever button gave it.
    if (id == DONE_POPUP) {
        _userController->logout();
        return;
    }
    // A refusal sends nothing and leaves the typed name in the field. After a positive answer the
    // overlay stays up until onCanEditName hides it.
    if (PopUp::isPositive(event.data)) {
        MainModel::loading().show(true, -1, false);
        MainModel::API->call(ZulmoEvent::CAN_EDIT_NAME, "purchaseUsername",
                             {{"id_user", _user->id}, {"username", username_->text()}});
    }
}

// The reply is not read: any answer means the change is done.
void UsernameSection::onCanEditName(ItemEvent&) {
    MainModel::loading().hide();
    openPopUp(DONE_POPUP);
}
