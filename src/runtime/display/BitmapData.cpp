/*
 * Keeps an editable image and, while it is locked, a second copy of what the screen must go on
 * showing. A drawing method settles its clipping or source copy first, then calls beforeChange(),
 * writes live_ and ends with afterChange(), which announces the pixels unless the image is locked.
 * The announcement takes a new number from the scene counter shared with DisplayObject and stamps
 * the objects that show the image. Writers that blend call keepOpaque() before afterChange(), so
 * an opaque image is presented with full alpha.
 */
#include "runtime/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/display/DisplayObject.h"

namespace rt {

namespace {

// Rounds the edges, not the size, so rectangles that share an edge still meet without gap or
// overlap: x 0.4 with width 0.4 covers 0 to 1, and x 0.8 with width 0.4 starts at 1 and covers
// nothing.
PixelArea pixelArea(const Rect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
            static_cast<int>(std::lround(r.x + r.width)),
            static_cast<int>(std::lround(r.y + r.height))};
}

// A rectangle wholly outside comes back with crossed edges, such as 20 to 10 for 20 to 30 in a
// width of 10, so callers test empty() before they draw.
PixelArea clipTo(PixelArea r, int width, int height) {
    return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width), std::min(r.y1, height)};
}

BitmapData::ObjectPainter objectPainter = nullptr;

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      transparent_(transparent),
      live_(width_, height_) {
    if (transparent_ && fillColor >> 24 == 0) {
        // A new surface is transparent black already, and its untouched pages cost no memory.
        blank_ = true;
        if (width_ > 0 && height_ > 0) {
            shown();
        }
    } else {
        fillRect(rect(), fillColor);
    }
}

BitmapData::BitmapData(int width, int height, Unfilled)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      transparent_(true),
      live_(width_, height_) {}

BitmapData::~BitmapData() = default;

void BitmapData::beforeChange() {
    // Taken once per lock, before the first write; later changes find shown_ set and leave it
    // alone.
    if (locked() && !shown_) {
        // A copy of pixels never written is a new surface: its pages stay untouched.
        shown_.emplace(width_, height_);
        if (!blank_) {
            shown_->copyAll(live_);
        }
    }
    blank_ = false;
    live_.beginChange();
}

void BitmapData::afterChange() {
    live_.endChange();
    if (!locked()) {
        shown();
    }
}

// Removes one entry only: an object listed twice stays listed for its other use.
void BitmapData::removeUser(DisplayObject* object) {
    auto it = std::find(users_.begin(), users_.end(), object);
    if (it != users_.end()) {
        users_.erase(it);
    }
}

void BitmapData::shown() {
    ++DisplayObject::sceneVersion_;
    for (DisplayObject* user : users_) {
        user->changed();
    }
    // Read after the loop, since each changed() call advances the counter too; the increment above
    // gives a new number even without users.
    version_ = DisplayObject::sceneVersion();
}

void BitmapData::fillRect(const Rect& r, std::uint32_t argb) {
    PixelArea area = clipTo(pixelArea(r), width_, height_);
    if (area.empty()) {
        return;
    }
    if (!transparent_) {
        argb |= 0xFF000000;
    }
    beforeChange();
    live_.fill(area, argb);
    afterChange();
}

void BitmapData::copyPixels(const BitmapData& source, const Rect& sourceRect, Point destPoint) {
    PixelArea from = pixelArea(sourceRect);
    // The offset is taken before clipping, so a part cut from the source does not shift the rest:
    // source x -2 to 3 sent to x 10 gives dx 12, and the surviving 0 to 3 lands on 12 to 15.
    int dx = static_cast<int>(std::lround(destPoint.x)) - from.x0;
    int dy = static_cast<int>(std::lround(destPoint.y)) - from.y0;
    from = clipTo(from, source.width_, source.height_);
    PixelArea to =
        clipTo({from.x0 + dx, from.y0 + dy, from.x1 + dx, from.y1 + dy}, width_, height_);
    if (to.empty()) {
        return;
    }
    // Copying within one image may overlap: read from a copy.
    Ref<BitmapData> copy = &source == this ? clone() : nullptr;
    const PixelSurface& src = copy ? copy->live_ : source.live_;
    beforeChange();
    live_.copy(src, {to.x0 - dx, to.y0 - dy, to.x1 - dx, to.y1 - dy}, dx, dy, !transparent_);
    afterChange();
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, std::optional<Rect> clipRect,
                      bool smoothing, double alpha) {
    Ref<BitmapData> copy = &source == this ? clone() : nullptr;
    const BitmapData& from = copy ? *copy : source;
    beforeChange();
    live_.paint(from.live_, matrix, clipRect, smoothing, alpha, !from.transparent_);
    keepOpaque();
    afterChange();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix,
                      std::optional<Rect> clipRect, bool smoothing) {
    // Checked before beforeChange(), so this throw leaves no change open on live_.
    if (!objectPainter) {
        throw std::logic_error("BitmapData::draw: no painter for display objects is linked");
    }
    beforeChange();
    live_.drawThrough(matrix, clipRect,
                      [&](cairo_t* context) { objectPainter(context, source, smoothing); });
    keepOpaque();
    afterChange();
}

void BitmapData::setObjectPainter(ObjectPainter painter) {
    objectPainter = painter;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return live_.pixel(x, y);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    if (!transparent_) {
        argb |= 0xFF000000;
    }
    beforeChange();
    live_.setPixel(x, y, argb);
    afterChange();
}

void BitmapData::lock() {
    ++lockDepth_;
}

void BitmapData::unlock() {
    // An unmatched unlock is ignored; from depth 2 the first call only lowers it to 1.
    if (lockDepth_ == 0 || --lockDepth_ > 0) {
        return;
    }
    shown_.reset();
    shown();
}

Ref<BitmapData> BitmapData::clone() const {
    auto copy = make<BitmapData>(width_, height_, transparent_, 0);
    if (!blank_) {
        copy->live_.copyAll(live_);
    }
    return copy;
}

const void* BitmapData::pixels() const {
    return live_.pixels();
}

int BitmapData::stride() const {
    return live_.stride();
}

bool BitmapData::opaque() const {
    if (!transparent_) {
        return true;
    }
    // While locked, neither the presented pixels nor version_ move, so the cached answer holds.
    if (opaqueVersion_ != version_) {
        // Scanned once per presented version; most transparent art stops at its first pixel.
        opaque_ = presentedSurface().allOpaque();
        opaqueVersion_ = version_;
    }
    return opaque_;
}

// Do not keep the reference across a change or an unlock: the first locked change switches to
// shown_, and unlock destroys that copy.
const PixelSurface& BitmapData::presentedSurface() const {
    return shown_ ? *shown_ : live_;
}

PixelSurface& BitmapData::beginSurfaceChange() {
    beforeChange();
    return live_;
}

void BitmapData::endSurfaceChange() {
    keepOpaque();
    afterChange();
}

void BitmapData::keepOpaque() {
    if (transparent_) {
        return;
    }
    // Blending over opaque pixels stays opaque; only rounding can lower the alpha byte.
    live_.makeOpaque();
}

}  // namespace rt
