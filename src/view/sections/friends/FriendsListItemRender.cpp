/*
 * Creates the row's text field and plus button once, then fills the row from the entry in _data
 * whenever it is drawn. The size set in the constructor is what the button, the text and the
 * separator are placed by. Selecting the row adds the highlight on top of the base class's
 * handling.
 */
#include "view/sections/friends/FriendsListItemRender.h"

#include <nlohmann/json.hpp>

#include "controllers/FilesController.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/TextFieldMobile.h"
#include "model/ReplyValue.h"
#include "runtime/display/Bitmap.h"

namespace {

constexpr double LINE_ALPHA = 0.25;
constexpr double HIGHLIGHT_ALPHA = 0.2;
constexpr int PLUS_RIGHT = 42;
constexpr int PLUS_TOP = 4;

/// A picture of its own for each row; the shared list pictures may still be loading.
rt::Ref<rt::DisplayObject> copyOf(const rt::Ref<rt::PictureView>& picture) {
    return rt::make<rt::Bitmap>(picture ? picture->bitmapDataRef() : nullptr, true);
}

// Data that is not a JSON entry, or an entry whose name is missing or null, gives an empty name,
// so the row stays blank.
std::string nameOf(const EventData& data) {
    const auto* entry = std::get_if<nlohmann::json>(&data);
    const nlohmann::json* name = entry ? ReplyValue::member(*entry, "name") : nullptr;
    return name && !name->is_null() ? ReplyValue::toText(*name) : "";
}

}  // namespace

int FriendsListItemRender::_height() {
    return 36 * Device::f;
}

int FriendsListItemRender::_width() {
    return 300 * Device::f;
}

FriendsListItemRender::FriendsListItemRender() {
    _itemHeight = _height();
    _itemWidth = _width();
}

void FriendsListItemRender::createChildren() {
    // The text field is the first child made, so its presence marks the row as built and a
    // repeated call adds nothing.
    if (textField_) {
        return;
    }
    textField_ = TextFieldMobile::setText(this, "friendsListItem", "", 400, 30, 5, 20);
    // The list pictures are fitted to their design size when loaded, so they need no scale.
    plus_ = rt::make<MenuButtonSprite>(copyOf(FilesController::listImgUp),
                                       copyOf(FilesController::listImgDown));
    // Measured from the right edge: with a factor of 2 the row is 600 wide and the button starts
    // at 600 - 84 = 516.
    plus_->setPosition(_itemWidth - PLUS_RIGHT * Device::f, PLUS_TOP);
    addChild(plus_);
}

void FriendsListItemRender::draw() {
    if (!textField_ || std::holds_alternative<std::monostate>(_data)) {
        return;
    }
    TouchListItemRenderer::draw();
    textField_->setText(nameOf(_data));
    // The height must be set before the position, which is derived from it: a field 36 high in a
    // row of 72 sits at 18.
    textField_->setHeight(textField_->textHeight() + 2 * rt::TextField::GUTTER);
    textField_->setY((_itemHeight - textField_->height()) / 2);
    drawLine(Colors::black, LINE_ALPHA, _itemHeight);
    fillColor(Colors::black, 0);
}

void FriendsListItemRender::selectItem() {
    TouchListItemRenderer::selectItem();
    fillColor(Colors::green, HIGHLIGHT_ALPHA);
    // Drawn after the fill, so the separator lies over the green.
    drawLine(Colors::black, LINE_ALPHA, _itemHeight);
}
