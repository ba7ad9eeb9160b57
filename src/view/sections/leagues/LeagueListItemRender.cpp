/*
 * Shows one user record as a row and turns taps on its plus into a changed record and an event on
 * the central bus. createChildren() builds the name field and the two plus pictures once, as soon
 * as there is a record; draw() then fills them from whichever record the row holds now. The
 * record's isFriend member decides the look, so onAdd() and onRemove() write it first, redraw, and
 * raise their event last.
 */
#include "view/sections/leagues/LeagueListItemRender.h"

#include "controllers/FilesController.h"
#include "events/ZulmoEvent.h"
#include "framework/CentralEventSystem.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "model/ReplyValue.h"
#include "runtime/display/Bitmap.h"
#include "runtime/image/PictureView.h"

namespace {

// Layout in design units, but for the plus's top, which is in device units.
constexpr int NAME_X = 5;
constexpr int NAME_Y = 20;
constexpr int NAME_WIDTH = 400;
constexpr int NAME_HEIGHT = 30;
constexpr int PLUS_FROM_RIGHT = 42;
constexpr int PLUS_TOP = 4;

// Gives a copy, so the row does not hold the shared picture's own pixels; null when there is no
// picture or it has no pixels yet.
rt::Ref<rt::BitmapData> pixelsOf(const rt::Ref<rt::PictureView>& picture) {
    rt::BitmapData* pixels = picture ? picture->bitmapData() : nullptr;
    return pixels ? pixels->clone() : nullptr;
}

void raise(const std::string& type, int id) {
    ZulmoEvent event(type, id);
    CentralEventSystem::singleton().dispatchEvent(event);
}

// A record without an id counts as 0, and the event is raised with that all the same.
int idOf(const nlohmann::json& record) {
    const nlohmann::json* id = ReplyValue::member(record, "id");
    return id ? ReplyValue::toInt(*id) : 0;
}

}  // namespace

int LeagueListItemRender::_height() {
    return 36 * Device::f;
}

int LeagueListItemRender::_width() {
    return 300 * Device::f;
}

LeagueListItemRender::LeagueListItemRender() {
    _itemHeight = _height();
    _itemWidth = _width();
}

// Hands out the shared pointer, not a copy of the record, so what the tap handlers write is seen
// by every holder of that record. Null when _data holds another kind of value.
std::shared_ptr<nlohmann::json> LeagueListItemRender::record() const {
    const auto* shared = std::get_if<std::shared_ptr<nlohmann::json>>(&_data);
    return shared ? *shared : nullptr;
}

rt::Ref<rt::Sprite> LeagueListItemRender::picture(const rt::Ref<rt::BitmapData>& pixels) {
    auto holder = rt::make<rt::Sprite>();
    // The list pictures are fitted to their design size when loaded, so they need no scale.
    holder->addChild(rt::make<rt::Bitmap>(pixels, true));
    return holder;
}

void LeagueListItemRender::createChildren() {
    // txtName_ doubles as the mark that the children exist; a second pass would add the pictures
    // and their listeners again.
    if (txtName_ || !record()) {
        return;
    }
    txtName_ = TextFieldMobile::setText(this, "friendsListItem", "", NAME_WIDTH, NAME_HEIGHT,
                                        NAME_X, NAME_Y);
    upState_ = picture(pixelsOf(FilesController::listImgUp));
    downState_ = picture(pixelsOf(FilesController::listImgDown));
    for (rt::Sprite* state : {upState_.get(), downState_.get()}) {
        // With Device::f at 2 the row is 600 wide and the plus starts at 600 - 84 = 516, 4 pixels
        // from the top.
        state->setPosition(_itemWidth - PLUS_FROM_RIGHT * Device::f, PLUS_TOP);
        addChild(rt::Ref<rt::Sprite>(state));
    }
    downState_->setVisible(false);
    upState_->addEventListener(rt::MouseEvent::CLICK, this, &LeagueListItemRender::onAdd);
    downState_->addEventListener(rt::MouseEvent::CLICK, this, &LeagueListItemRender::onRemove);
}

void LeagueListItemRender::draw() {
    TouchListItemRenderer::draw();
    auto shared = record();
    // The row can be drawn before it has a record, and then the children may not exist yet.
    if (!txtName_ || !shared) {
        return;
    }
    const nlohmann::json* name = ReplyValue::member(*shared, "name");
    txtName_->setText(name && !name->is_null() ? ReplyValue::toText(*name) : "");
    // The height has to follow the new text before the field is centred by it: in a row 72 high, a
    // field 30 high goes to 36 - 15 = 21.
    txtName_->setHeight(txtName_->textHeight() + 2 * rt::TextField::GUTTER);
    txtName_->setY(_itemHeight / 2 - txtName_->height() / 2);
    drawLine(Colors::black, 0.25, _itemHeight);
    fillColor(0, 0);  // so a press anywhere on the row reaches it
    const bool befriended = isFriend();
    if (befriended) {
        fillColor(Colors::green, 0.2);
    }
    showState(befriended);
}

bool LeagueListItemRender::isFriend() const {
    auto shared = record();
    const nlohmann::json* value = shared ? ReplyValue::member(*shared, "isFriend") : nullptr;
    // The member may be a number or a text: 1 and "1" count as a friend, while true, 0, null or a
    // missing member do not.
    return value && ((value->is_number() && *value == 1) || (value->is_string() && *value == "1"));
}

void LeagueListItemRender::showState(bool befriended) {
    upState_->setVisible(!befriended);
    downState_->setVisible(befriended);
}

void LeagueListItemRender::onAdd(rt::MouseEvent&) {
    auto shared = record();
    if (!shared) {
        return;
    }
    (*shared)["isFriend"] = 1;
    draw();  // the befriended look: its green tint replaces any red one
    // Raised last, so listeners find the record and the row already changed.
    raise(ZulmoEvent::FRIEND_ADD, idOf(*shared));
}

void LeagueListItemRender::onRemove(rt::MouseEvent&) {
    auto shared = record();
    if (!shared) {
        return;
    }
    (*shared)["isFriend"] = 0;
    draw();  // the plain look first, so the red tint replaces the green one
    fillColor(Colors::red, 0.1);
    raise(ZulmoEvent::FRIEND_REMOVE, idOf(*shared));
}
