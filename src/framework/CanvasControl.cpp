/*
 * Stacks equally sized layers by index and sends each press to at most one of them. The drawing,
 * button and group methods pass straight to layer() at its default index, while lock(), unlock()
 * and clear() go to every layer. A press picks the highest index that has something at that point
 * and remembers the layer without owning it; the release is heard on the stage and goes to that
 * same layer, which settles the look of the button.
 */
#include "framework/CanvasControl.h"

CanvasControl::CanvasControl(double width, double height)
    : w_(static_cast<int>(width)), h_(static_cast<int>(height)) {
    addLayer();
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &CanvasControl::onMouseDown);
}

// An index in use gets a fresh layer, and references to the old one must not be kept. Child order
// follows the order of calls but press order follows the index; the two agree while layers are
// added in rising index.
CanvasBitmap& CanvasControl::addLayer(int index, bool replacePx, bool mouseEnable) {
    if (auto old = canvasArr_.find(index); old != canvasArr_.end()) {
        removeChild(old->second.get());
        // Needed for the new layer to be stored, since emplace() leaves an existing key alone.
        canvasArr_.erase(old);
    }
    auto layer = rt::make<CanvasBitmap>(w_, h_, replacePx, mouseEnable);
    addChild(layer);
    canvasArr_.emplace(index, layer);
    return *layer;
}

// An index that was never added makes at() throw std::out_of_range.
CanvasBitmap& CanvasControl::layer(int index) {
    return *canvasArr_.at(index);
}

void CanvasControl::lock() {
    for (auto& [key, layer] : canvasArr_) {
        layer->lock();
    }
}

void CanvasControl::unlock() {
    for (auto& [key, layer] : canvasArr_) {
        layer->unlock();
    }
}

void CanvasControl::clear() {
    for (auto& [key, layer] : canvasArr_) {
        layer->clear();
    }
}

// Each layer has its own groups and locks, so this leaves the same group number on other layers
// unlocked.
CanvasBitmap& CanvasControl::lockGroup(int group) {
    return layer().lockGroup(group);
}

CanvasBitmap& CanvasControl::unlockGroup(int group) {
    return layer().unlockGroup(group);
}

CanvasBitmap& CanvasControl::cleanGroup(int group) {
    return layer().cleanGroup(group);
}

void CanvasControl::drawSheetP(const PointM& p, const rt::Rect& sheet) {
    layer().drawSheetP(p, sheet);
}

void CanvasControl::drawSheet(int x, int y, const rt::Rect& sheet) {
    layer().drawSheet(x, y, sheet);
}

void CanvasControl::drawSheetCover(const rt::Rect& sheet) {
    layer().drawSheetCover(sheet);
}

void CanvasControl::drawBitmapP(const PointM& p, const rt::BitmapData& bmp) {
    layer().drawBitmapP(p, bmp);
}

void CanvasControl::drawBitmap(int x, int y, const rt::BitmapData& bmp) {
    layer().drawBitmap(x, y, bmp);
}

void CanvasControl::drawSpriteP(const PointM& p, const rt::DisplayObject* spt) {
    layer().drawSpriteP(p, spt);
}

void CanvasControl::drawSprite(int x, int y, const rt::DisplayObject* spt) {
    layer().drawSprite(x, y, spt);
}

void CanvasControl::createSheetButtonP(const PointM& p, const rt::Rect& upState,
                                       const rt::Rect& downState, CanvasHandler handler,
                                       EventData data, bool toogle, int group,
                                       bool defaultSelected) {
    layer().createSheetButtonP(p, upState, downState, std::move(handler), std::move(data), toogle,
                               group, defaultSelected);
}

void CanvasControl::createSheetButton(int x, int y, const rt::Rect& upState,
                                      const rt::Rect& downState, CanvasHandler handler,
                                      EventData data, bool toogle, int group) {
    // This form has no defaultSelected argument, so the button starts in its up look;
    // createSheetButtonP() can start it selected.
    layer().createSheetButton(x, y, upState, downState, std::move(handler), std::move(data), toogle,
                              group, false);
}

void CanvasControl::createBitmapButtonP(const PointM& p, rt::Ref<rt::BitmapData> upState,
                                        rt::Ref<rt::BitmapData> downState, CanvasHandler handler,
                                        EventData data, bool toogle, int group,
                                        bool defaultSelected) {
    layer().createBitmapButtonP(p, std::move(upState), std::move(downState), std::move(handler),
                                std::move(data), toogle, group, defaultSelected);
}

void CanvasControl::createBitmapButton(int x, int y, rt::Ref<rt::BitmapData> upState,
                                       rt::Ref<rt::BitmapData> downState, CanvasHandler handler,
                                       EventData data, bool toogle, int group) {
    layer().createBitmapButton(x, y, std::move(upState), std::move(downState), std::move(handler),
                               std::move(data), toogle, group, false);
}

void CanvasControl::onMouseDown(rt::MouseEvent& event) {
    rt::Stage* stage = this->stage();
    // A second press before the release keeps the one listener where it is.
    if (stage && !stageRelease_.active()) {
        // Listening on the stage catches a release outside the canvas too; otherwise the button
        // would stay in its down look.
        stageRelease_ =
            stage->listen(rt::MouseEvent::MOUSE_UP, this, &CanvasControl::onStageMouseUp);
    }
    const rt::Point local = globalToLocal({event.stageX, event.stageY});
    CanvasBitmap* taker = layerAt(local);
    // Stored even when null, so a press on an empty spot does not send its release to the layer of
    // an earlier press.
    selectedCanvas_ = taker;
    if (taker) {
        // Keeps the layer alive through a handler that replaces it.
        rt::Ref<CanvasBitmap> hold(taker);
        hold->mouseDownHandler(local.x, local.y);
    }
}

// The map runs in rising index and a later hit overwrites an earlier one: with hits on layers 0
// and 2 the press goes to 2. Art and buttons in locked groups count as hits as well, so they
// shield what lies below; a layer with _mouseEnable off lets the press through.
CanvasBitmap* CanvasControl::layerAt(rt::Point local) const {
    CanvasBitmap* taker = nullptr;
    for (const auto& [key, layer] : canvasArr_) {
        if (layer->_mouseEnable &&
            layer->getBtnFromPoint(static_cast<int>(local.x), static_cast<int>(local.y))) {
            taker = layer.get();
        }
    }
    return taker;
}

void CanvasControl::onStageMouseUp(rt::MouseEvent&) {
    stageRelease_.reset();
    // lock() gives null when nothing was hit or the layer has since been destroyed, and the
    // release then does nothing.
    if (rt::Ref<CanvasBitmap> taker = selectedCanvas_.lock()) {
        taker->mouseUpHandler();
    }
}
