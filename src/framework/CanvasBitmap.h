#pragma once
// One layer of a canvas: full-size pixels shown on screen, the saved pixels under the last
// pressed button, and a hit map that holds per pixel the id of the button laid there last, 0
// where art was drawn, or the empty value where nothing was. Presses act at once; the release
// gives the button its up look back.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "framework/CanvasButton.h"
#include "framework/PointM.h"
#include "runtime/core/Geometry.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"

class CanvasBitmap : public rt::Sprite {
  public:
    /// Hit-map value where nothing was drawn.
    static constexpr std::uint32_t EMPTY = 0xFFFFFFFF;
    /// Hit-map value where art was drawn.
    static constexpr std::uint32_t ART = 0x00000000;
    /// The counter's start: the first button gets FIRST_COUNTER + 1.
    static constexpr std::uint32_t FIRST_COUNTER = 0xFF000001;

    /// A transparent layer `width` by `height` device units with an empty hit map. replacePx:
    /// a press saves the pixels under the button and the release copies them back.
    CanvasBitmap(int width, int height, bool replacePx = true, bool mouseEnable = true);

    /// The mouse flag: whether the layer takes part in press routing.
    bool _mouseEnable;

    void drawSheetP(const PointM& p, const rt::Rect& sheet);
    void drawSheet(int x, int y, const rt::Rect& sheet);
    /// `sheet` scaled evenly to cover the whole layer, centred; what overflows is cut.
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
                           int group = 0, bool defaultSelected = false);
    void createBitmapButtonP(const PointM& p, rt::Ref<rt::BitmapData> upState,
                             rt::Ref<rt::BitmapData> downState, CanvasHandler handler = {},
                             EventData data = {}, bool toogle = false, int group = 0,
                             bool defaultSelected = false);
    void createBitmapButton(int x, int y, rt::Ref<rt::BitmapData> upState,
                            rt::Ref<rt::BitmapData> downState, CanvasHandler handler = {},
                            EventData data = {}, bool toogle = false, int group = 0,
                            bool defaultSelected = false);

    /// Batches drawing: changes show only at the matching unlock.
    void lock();
    void unlock();
    /// Empties the pixels and drops every button, group list and lock; keeps the hit map, the
    /// id counter, the saved pixels, the flags and the visibility.
    void clear();
    CanvasBitmap& lockGroup(int group);
    CanvasBitmap& unlockGroup(int group);
    /// Empties the group's member list and lifts its lock.
    CanvasBitmap& cleanGroup(int group);

    /// The button under a point: the empty placeholder where art lies, the registered button
    /// whose id is there, else nothing.
    std::optional<CanvasButton> getBtnFromPoint(int x, int y) const;

    /// The buttons a press can reach now, in the order they were made: the group is not
    /// locked and the centre of the press area is still the button's own, or a nameless press
    /// area's laid over a named look.
    std::vector<const CanvasButton*> pressableButtons() const;

    /// Called by the canvas only: a press at a point of the layer, and the release.
    void mouseDownHandler(double x, double y);
    void mouseUpHandler();

    /// The layer's pixels and hit map.
    const rt::BitmapData& pixels() const { return *bmpdata_; }
    const rt::BitmapData& hitMap() const { return *bmpKeys_; }
    /// The last id issued.
    std::uint32_t counter() const { return counter_; }

  private:
    rt::Ref<rt::BitmapData> cut(const rt::Rect& sheet) const;
    void blend(int x, int y, const rt::BitmapData& image);
    void fillKeys(const rt::Rect& area, std::uint32_t value);
    const CanvasButton* registered(std::uint32_t id) const;
    CanvasButton* registered(std::uint32_t id);
    int groupOf(std::uint32_t id) const;
    bool locked(int group) const;
    void releaseGroupMembers(int group, std::uint32_t pressed);

    rt::Ref<rt::Bitmap> bmp_;
    rt::Ref<rt::BitmapData> bmpdata_;
    rt::Ref<rt::BitmapData> bmptemp_;
    rt::Ref<rt::BitmapData> bmpKeys_;
    std::map<std::uint32_t, CanvasButton> buttons_;
    std::optional<std::uint32_t> selectedButton_;
    std::optional<std::uint32_t> btn_;
    std::uint32_t counter_ = FIRST_COUNTER;
    bool replaceBtn_;
    bool canvasClear_ = false;
    int resolutionFactor_;
    std::map<int, std::vector<std::uint32_t>> groups_;
    std::map<std::uint32_t, int> inGroup_;
    std::map<int, bool> lkGroup_;
};
