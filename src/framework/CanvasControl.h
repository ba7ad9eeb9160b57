#pragma once
// A screen's drawing surface: a stack of full-size canvas layers by key, into which sheet art,
// bitmaps, rasterised display objects and press buttons are drawn. A press goes to the layer
// with the highest key that has art or a button at that point (hidden layers included, layers
// with the mouse flag off left out); the release is heard anywhere on the stage.

#include <map>

#include "framework/CanvasBitmap.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Registration.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

class CanvasControl : public rt::Sprite {
  public:
    /// A canvas of whole device units (fractions cut) with layer 0 made.
    CanvasControl(double width, double height);

    /// Makes a layer under `index` on top of the stack; an earlier layer under that key leaves
    /// the stack.
    CanvasBitmap& addLayer(int index = 0, bool replacePx = true, bool mouseEnable = true);
    /// The layer under a key that was added.
    CanvasBitmap& layer(int index = 0);

    void lock();
    void unlock();
    void clear();

    // Applied to layer 0, returning it so calls chain.
    CanvasBitmap& lockGroup(int group);
    CanvasBitmap& unlockGroup(int group);
    CanvasBitmap& cleanGroup(int group);

    // Drawing and buttons on layer 0.
    void drawSheetP(const PointM& p, const rt::Rect& sheet);
    void drawSheet(int x, int y, const rt::Rect& sheet);
    void drawSheetCover(const rt::Rect& sheet);
    void drawBitmapP(const PointM& p, const rt::BitmapData& bmp);
    void drawBitmap(int x, int y, const rt::BitmapData& bmp);
    void drawSpriteP(const PointM& p, const rt::DisplayObject* spt);
    void drawSprite(int x, int y, const rt::DisplayObject* spt);
    void createSheetButtonP(const PointM& p, const rt::Rect& upState, const rt::Rect& downState,
                            CanvasHandler handler = {}, EventData data = {}, bool toogle = false,
                            int group = 0, bool defaultSelected = false);
    void createSheetButton(int x, int y, const rt::Rect& upState, const rt::Rect& downState,
                           CanvasHandler handler = {}, EventData data = {}, bool toogle = false,
                           int group = 0);
    void createBitmapButtonP(const PointM& p, rt::Ref<rt::BitmapData> upState,
                             rt::Ref<rt::BitmapData> downState, CanvasHandler handler = {},
                             EventData data = {}, bool toogle = false, int group = 0,
                             bool defaultSelected = false);
    void createBitmapButton(int x, int y, rt::Ref<rt::BitmapData> upState,
                            rt::Ref<rt::BitmapData> downState, CanvasHandler handler = {},
                            EventData data = {}, bool toogle = false, int group = 0);

    /// The layer a press at a point of the canvas goes to: the highest key with the mouse flag
    /// on and art or a button there; null where none has.
    CanvasBitmap* layerAt(rt::Point local) const;

    int w() const { return w_; }
    int h() const { return h_; }
    /// The layer that took the current press, if any.
    CanvasBitmap* selectedCanvas() const { return selectedCanvas_.get(); }

  private:
    void onMouseDown(rt::MouseEvent& event);
    void onStageMouseUp(rt::MouseEvent& event);

    int w_;
    int h_;
    std::map<int, rt::Ref<CanvasBitmap>> canvasArr_;
    rt::WeakRef<CanvasBitmap> selectedCanvas_;
    rt::Registration stageRelease_;
};
