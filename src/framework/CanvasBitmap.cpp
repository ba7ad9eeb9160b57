/*
 * Draws art and buttons into one pixel buffer and marks the same rectangles in a second buffer of
 * ids, so a press finds its button by reading a single pixel. The last thing laid at a pixel owns
 * it. mouseDownHandler() looks the id up, paints the down look and runs the handler;
 * mouseUpHandler() takes the look back unless the button is a toggle. An id counts only while
 * buttons_ holds it, which lets clear() leave the id buffer alone.
 */
#include "framework/CanvasBitmap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/Colors.h"
#include "framework/Device.h"
#include "init/resources/R.h"

namespace {

rt::Matrix translation(int x, int y) {
    return {1, 0, 0, 1, double(x), double(y)};
}

int cutToInt(double v) {
    return static_cast<int>(v);
}

}  // namespace

CanvasBitmap::CanvasBitmap(int width, int height, bool replacePx, bool mouseEnable)
    : _mouseEnable(mouseEnable),
      bmpdata_(rt::make<rt::BitmapData>(width, height, true, 0)),
      bmptemp_(rt::make<rt::BitmapData>(width, height, true, 0)),
      bmpKeys_(rt::make<rt::BitmapData>(width, height, true, EMPTY)),
      replaceBtn_(replacePx),
      resolutionFactor_(Device::f) {
    // bmp_ is declared before bmpdata_, so in the initialiser list it would read a reference not
    // yet built.
    bmp_ = rt::make<rt::Bitmap>(bmpdata_, true);
    addChild(bmp_);
}

void CanvasBitmap::drawSheetP(const PointM& p, const rt::Rect& sheet) {
    drawSheet(cutToInt(p.x), cutToInt(p.y), sheet);
}

void CanvasBitmap::drawSheet(int x, int y, const rt::Rect& sheet) {
    drawBitmap(x, y, *cut(sheet));
}

void CanvasBitmap::drawSheetCover(const rt::Rect& sheet) {
    const rt::Ref<rt::BitmapData> image = cut(sheet);
    if (image->width() <= 0 || image->height() <= 0) {
        return;
    }
    const rt::Rect area = bmpdata_->rect();
    // The larger ratio covers both sides: a 50 by 50 image on a 100 by 200 layer gets max(2, 4) =
    // 4, becomes 200 by 200 and starts at x = (100 - 200) / 2 = -50, y = 0.
    const double scale = std::max(area.width / image->width(), area.height / image->height());
    const rt::Matrix fit{scale,
                         0,
                         0,
                         scale,
                         (area.width - image->width() * scale) / 2,
                         (area.height - image->height() * scale) / 2};
    bmpdata_->draw(*image, fit, area, true);
    fillKeys(area, ART);
}

void CanvasBitmap::drawBitmapP(const PointM& p, const rt::BitmapData& bmp) {
    drawBitmap(cutToInt(p.x), cutToInt(p.y), bmp);
}

void CanvasBitmap::drawBitmap(int x, int y, const rt::BitmapData& bmp) {
    blend(x, y, bmp);
    // The whole rectangle becomes art, transparent pixels included, so a label drawn over a button
    // takes those pixels from its press area. Draw the art first and the button after it.
    fillKeys({double(x), double(y), double(bmp.width()), double(bmp.height())}, ART);
}

void CanvasBitmap::drawSpriteP(const PointM& p, const rt::DisplayObject* spt) {
    drawSprite(cutToInt(p.x), cutToInt(p.y), spt);
}

void CanvasBitmap::drawSprite(int x, int y, const rt::DisplayObject* spt) {
    if (!spt) {
        return;
    }
    auto image = rt::make<rt::BitmapData>(static_cast<int>(std::ceil(spt->width())),
                                          static_cast<int>(std::ceil(spt->height())), true, 0);
    image->draw(*spt);
    drawBitmap(x, y, *image);
}

void CanvasBitmap::createSheetButtonP(const PointM& p, const rt::Rect& upState,
                                      const rt::Rect& downState, CanvasHandler handler,
                                      EventData data, bool toogle, int group,
                                      bool defaultSelected) {
    createSheetButton(cutToInt(p.x), cutToInt(p.y), upState, downState, std::move(handler),
                      std::move(data), toogle, group, defaultSelected);
}

void CanvasBitmap::createSheetButton(int x, int y, const rt::Rect& upState,
                                     const rt::Rect& downState, CanvasHandler handler,
                                     EventData data, bool toogle, int group, bool defaultSelected) {
    createBitmapButton(x, y, cut(upState), cut(downState), std::move(handler), std::move(data),
                       toogle, group, defaultSelected);
    // counter_ still holds the id createBitmapButton() has just issued, so this names the new
    // entry.
    buttons_[counter_].name = R::nameOf(upState);
}

void CanvasBitmap::createBitmapButtonP(const PointM& p, rt::Ref<rt::BitmapData> upState,
                                       rt::Ref<rt::BitmapData> downState, CanvasHandler handler,
                                       EventData data, bool toogle, int group,
                                       bool defaultSelected) {
    createBitmapButton(cutToInt(p.x), cutToInt(p.y), std::move(upState), std::move(downState),
                       std::move(handler), std::move(data), toogle, group, defaultSelected);
}

void CanvasBitmap::createBitmapButton(int x, int y, rt::Ref<rt::BitmapData> upState,
                                      rt::Ref<rt::BitmapData> downState, CanvasHandler handler,
                                      EventData data, bool toogle, int group,
                                      bool defaultSelected) {
    // The empty value must never be issued as an id.
    if (counter_ >= EMPTY - 1) {
        throw std::length_error("CanvasBitmap has issued every button id");
    }
    // The first id is 0xFF000002 and the last 0xFFFFFFFE, so no id equals ART or EMPTY. The
    // counter only rises, which keeps ids left in the hit map by clear() from matching a later
    // button.
    const std::uint32_t id = ++counter_;
    CanvasButton button(x, y, std::move(upState), std::move(downState), std::move(handler), id,
                        std::move(data), toogle);
    button.isToogled = defaultSelected;
    blend(x, y, defaultSelected ? *button.downState : *button.upState);
    fillKeys(button.upRect(), id);
    // Only toggles join a group. A plain button given a group number counts as group 0, which
    // lockGroup(0) locks together with all other ungrouped buttons.
    if (toogle && group != 0) {
        groups_[group].push_back(id);
        inGroup_.try_emplace(id, group);
    }
    buttons_.insert_or_assign(id, std::move(button));
}

void CanvasBitmap::lock() {
    bmpdata_->lock();
}

void CanvasBitmap::unlock() {
    bmpdata_->unlock();
}

void CanvasBitmap::clear() {
    bmpdata_->fillRect(bmpdata_->rect(), Colors::transparent);
    buttons_.clear();
    groups_.clear();
    lkGroup_.clear();
    // Tells a release that follows a clear() made by the press handler to paint nothing back onto
    // the emptied layer.
    canvasClear_ = true;
    selectedButton_.reset();
}

CanvasBitmap& CanvasBitmap::lockGroup(int group) {
    lkGroup_[group] = true;
    return *this;
}

CanvasBitmap& CanvasBitmap::unlockGroup(int group) {
    lkGroup_[group] = false;
    return *this;
}

// inGroup_ is kept, so buttons already made still obey a later lockGroup(); they are just no
// longer released when another member is pressed.
CanvasBitmap& CanvasBitmap::cleanGroup(int group) {
    if (auto members = groups_.find(group); members != groups_.end()) {
        members->second.clear();
    }
    if (locked(group)) {
        lkGroup_[group] = false;
    }
    return *this;
}

std::optional<CanvasButton> CanvasBitmap::getBtnFromPoint(int x, int y) const {
    if (x < 0 || y < 0 || x >= bmpKeys_->width() || y >= bmpKeys_->height()) {
        return std::nullopt;
    }
    const std::uint32_t value = bmpKeys_->getPixel32(x, y);
    // Art answers with a placeholder, so the canvas counts this layer as hit and a button on a
    // lower layer gets no press through it.
    if (value == ART) {
        return CanvasButton{};
    }
    if (const CanvasButton* button = registered(value)) {
        return *button;
    }
    return std::nullopt;
}

void CanvasBitmap::mouseDownHandler(double x, double y) {
    canvasClear_ = false;
    btn_.reset();
    const int ix = cutToInt(x);
    const int iy = cutToInt(y);
    if (ix < 0 || iy < 0 || ix >= bmpKeys_->width() || iy >= bmpKeys_->height()) {
        return;
    }
    CanvasButton* button = registered(bmpKeys_->getPixel32(ix, iy));
    if (!button) {
        return;
    }
    btn_ = button->id;
    const int group = groupOf(button->id);
    if (locked(group)) {
        return;
    }
    if (button->toogle && group != 0) {
        releaseGroupMembers(group, button->id);
    }
    const rt::Rect area = button->upRect();
    if (replaceBtn_) {
        // Must come before the down look is painted, since the release copies these pixels back as
        // they are.
        bmptemp_->copyPixels(*bmpdata_, area, {area.x, area.y});
    }
    blend(button->x, button->y, *button->downState);
    if (button->toogle) {
        button->isToogled = true;
    }
    // Set before the handler runs, so that a clear() inside it can drop the selection again.
    selectedButton_ = button->id;
    // The handler runs last: it may draw, lock groups, clear the layer or leave the screen.
    if (button->issetHandler && area.contains(x, y)) {
        // A copy, because a handler that calls clear() destroys the map entry whose function is
        // still running.
        const CanvasButton pressed = *button;
        pressed.press();
    }
}

void CanvasBitmap::mouseUpHandler() {
    if (!btn_ || !selectedButton_ || canvasClear_) {
        return;
    }
    const CanvasButton* held = registered(*selectedButton_);
    // A handler that locks its own button's group therefore leaves that button in its down look at
    // the release.
    if (!held || locked(groupOf(held->id))) {
        return;
    }
    // A toggle keeps its down look until another member of its group is pressed. For other buttons
    // the saved pixels replace the whole area, so anything the handler drew there during the press
    // is gone after the release.
    if (!held->toogle) {
        const rt::Rect area = held->upRect();
        if (replaceBtn_) {
            bmpdata_->copyPixels(*bmptemp_, area, {area.x, area.y});
        } else {
            blend(held->x, held->y, *held->upState);
        }
    }
    selectedButton_.reset();
    btn_.reset();
}

// Sheet regions are in design units: with factor 2 the region (10, 20, 30, 40) is read from (20,
// 40) and gives a 60 by 80 image.
rt::Ref<rt::BitmapData> CanvasBitmap::cut(const rt::Rect& sheet) const {
    const int f = resolutionFactor_;
    auto image =
        rt::make<rt::BitmapData>(cutToInt(sheet.width * f), cutToInt(sheet.height * f), true, 0);
    image->copyPixels(R::spriteSheet(),
                      {sheet.x * f, sheet.y * f, sheet.width * f, sheet.height * f}, {0, 0});
    return image;
}

void CanvasBitmap::blend(int x, int y, const rt::BitmapData& image) {
    bmpdata_->draw(image, translation(x, y),
                   rt::Rect{double(x), double(y), double(image.width()), double(image.height())});
}

void CanvasBitmap::fillKeys(const rt::Rect& area, std::uint32_t value) {
    bmpKeys_->fillRect(area, value);
}

const CanvasButton* CanvasBitmap::registered(std::uint32_t id) const {
    auto found = buttons_.find(id);
    return found == buttons_.end() ? nullptr : &found->second;
}

CanvasButton* CanvasBitmap::registered(std::uint32_t id) {
    auto found = buttons_.find(id);
    return found == buttons_.end() ? nullptr : &found->second;
}

int CanvasBitmap::groupOf(std::uint32_t id) const {
    auto found = inGroup_.find(id);
    return found == inGroup_.end() ? 0 : found->second;
}

bool CanvasBitmap::locked(int group) const {
    auto found = lkGroup_.find(group);
    return found != lkGroup_.end() && found->second;
}

void CanvasBitmap::releaseGroupMembers(int group, std::uint32_t pressed) {
    auto members = groups_.find(group);
    if (members == groups_.end()) {
        return;
    }
    for (std::uint32_t id : members->second) {
        CanvasButton* member = registered(id);
        if (id == pressed || !member || !member->isToogled) {
            continue;
        }
        member->isToogled = false;
        // Copied, not blended, so the down look does not show through transparent pixels of the up
        // look. The hit map stays as it is, because the press area has not changed.
        bmpdata_->copyPixels(*member->upState, member->upState->rect(), member->position);
    }
}

std::vector<const CanvasButton*> CanvasBitmap::pressableButtons() const {
    std::vector<const CanvasButton*> found;
    for (const auto& [id, button] : buttons_) {
        const rt::Rect area = button.upRect();
        // A 40 by 20 button at (100, 50) is tested at (120, 60) alone; art over that pixel drops
        // the button from the list even where its edges still take presses.
        const int cx = static_cast<int>(area.x + area.width / 2);
        const int cy = static_cast<int>(area.y + area.height / 2);
        const bool inside = cx >= 0 && cy >= 0 && cx < bmpKeys_->width() && cy < bmpKeys_->height();
        if (!inside || locked(groupOf(id))) {
            continue;
        }
        // A named look under a nameless press area laid over it (a header's back control)
        // is reached through that area.
        const std::uint32_t owner = bmpKeys_->getPixel32(cx, cy);
        const CanvasButton* over = registered(owner);
        if (owner == id || (over && over->name.empty() && !button.name.empty())) {
            found.push_back(&button);
        }
    }
    return found;
}
