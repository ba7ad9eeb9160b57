#include "runtime/display/BitmapData.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "runtime/display/DisplayObject.h"
#include "runtime/raster/ImagePaint.h"

namespace rt {

namespace {

struct IntRect {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

IntRect pixelRect(const Rect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
            static_cast<int>(std::lround(r.x + r.width)),
            static_cast<int>(std::lround(r.y + r.height))};
}

IntRect clipTo(IntRect r, int width, int height) {
    return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width), std::min(r.y1, height)};
}

std::uint32_t premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 0xFF) {
        return argb;
    }
    auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | channel(argb >> 16 & 0xFF) << 16 | channel(argb >> 8 & 0xFF) << 8 |
           channel(argb & 0xFF);
}

std::uint32_t unpremultiply(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 0xFF) {
        return p;
    }
    if (a == 0) {
        return 0;
    }
    auto channel = [a](std::uint32_t c) {
        return std::min<std::uint32_t>((c * 255 + a / 2) / a, 255);
    };
    return a << 24 | channel(p >> 16 & 0xFF) << 16 | channel(p >> 8 & 0xFF) << 8 |
           channel(p & 0xFF);
}

cairo_surface_t* newSurface(int width, int height) {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

std::uint32_t* row(cairo_surface_t* surface, int y) {
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                            std::ptrdiff_t(y) *
                                                cairo_image_surface_get_stride(surface));
}

void copyAll(cairo_surface_t* from, cairo_surface_t* to) {
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    std::size_t bytes =
        std::size_t(cairo_image_surface_get_stride(from)) * cairo_image_surface_get_height(from);
    if (bytes > 0) {
        std::memcpy(cairo_image_surface_get_data(to), cairo_image_surface_get_data(from), bytes);
    }
    cairo_surface_mark_dirty(to);
}

// A context on `target` limited to `clipRect` (in target pixels) that draws through `matrix`.
cairo_t* drawingContext(cairo_surface_t* target, const Matrix& matrix,
                        const std::optional<Rect>& clipRect) {
    cairo_t* cr = cairo_create(target);
    if (clipRect) {
        cairo_rectangle(cr, clipRect->x, clipRect->y, clipRect->width, clipRect->height);
        cairo_clip(cr);
    }
    cairo_matrix_t m{matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
    cairo_transform(cr, &m);
    return cr;
}

BitmapData::ObjectPainter objectPainter = nullptr;

}  // namespace

struct BitmapData::Surfaces {
    cairo_surface_t* live = nullptr;
    cairo_surface_t* shown = nullptr;  // the pixels at lock time, made at the first change

    ~Surfaces() {
        cairo_surface_destroy(live);
        if (shown) {
            cairo_surface_destroy(shown);
        }
    }
};

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      transparent_(transparent),
      surfaces_(std::make_unique<Surfaces>()) {
    surfaces_->live = newSurface(width_, height_);
    if (transparent_ && fillColor >> 24 == 0) {
        // A new surface is transparent black already, and its untouched pages cost no memory.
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
      surfaces_(std::make_unique<Surfaces>()) {
    surfaces_->live = newSurface(width_, height_);
}

BitmapData::~BitmapData() = default;

void BitmapData::beforeChange() {
    if (locked() && !surfaces_->shown) {
        surfaces_->shown = newSurface(width_, height_);
        copyAll(surfaces_->live, surfaces_->shown);
    }
    cairo_surface_flush(surfaces_->live);
}

void BitmapData::afterChange() {
    cairo_surface_mark_dirty(surfaces_->live);
    if (!locked()) {
        shown();
    }
}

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
    version_ = DisplayObject::sceneVersion();
}

void BitmapData::fillRect(const Rect& r, std::uint32_t argb) {
    IntRect area = clipTo(pixelRect(r), width_, height_);
    if (area.empty()) {
        return;
    }
    if (!transparent_) {
        argb |= 0xFF000000;
    }
    std::uint32_t value = premultiply(argb);
    beforeChange();
    for (int y = area.y0; y < area.y1; ++y) {
        std::fill(row(surfaces_->live, y) + area.x0, row(surfaces_->live, y) + area.x1, value);
    }
    afterChange();
}

void BitmapData::copyPixels(const BitmapData& source, const Rect& sourceRect, Point destPoint) {
    IntRect from = pixelRect(sourceRect);
    int dx = static_cast<int>(std::lround(destPoint.x)) - from.x0;
    int dy = static_cast<int>(std::lround(destPoint.y)) - from.y0;
    from = clipTo(from, source.width_, source.height_);
    IntRect to = clipTo({from.x0 + dx, from.y0 + dy, from.x1 + dx, from.y1 + dy}, width_, height_);
    if (to.empty()) {
        return;
    }
    // Copying within one image may overlap: read from a copy.
    Ref<BitmapData> copy = &source == this ? clone() : nullptr;
    cairo_surface_t* src = copy ? copy->surfaces_->live : source.surfaces_->live;
    cairo_surface_flush(src);
    beforeChange();
    int count = to.x1 - to.x0;
    for (int y = to.y0; y < to.y1; ++y) {
        std::uint32_t* out = row(surfaces_->live, y) + to.x0;
        std::memcpy(out, row(src, y - dy) + to.x0 - dx, std::size_t(count) * 4);
        if (!transparent_) {
            std::for_each(out, out + count, [](std::uint32_t& p) { p |= 0xFF000000; });
        }
    }
    afterChange();
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, std::optional<Rect> clipRect,
                      bool smoothing, double alpha) {
    Ref<BitmapData> copy = &source == this ? clone() : nullptr;
    const BitmapData& from = copy ? *copy : source;
    beforeChange();
    cairo_t* cr = drawingContext(surfaces_->live, matrix, clipRect);
    paintImage(cr, from.surfaces_->live, from.width_, from.height_, smoothing, alpha,
               !from.transparent_);
    cairo_destroy(cr);
    keepOpaque();
    afterChange();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix,
                      std::optional<Rect> clipRect, bool smoothing) {
    if (!objectPainter) {
        throw std::logic_error("BitmapData::draw: no painter for display objects is linked");
    }
    beforeChange();
    cairo_t* cr = drawingContext(surfaces_->live, matrix, clipRect);
    objectPainter(cr, source, smoothing);
    cairo_destroy(cr);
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
    cairo_surface_flush(surfaces_->live);
    return unpremultiply(row(surfaces_->live, y)[x]);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    if (!transparent_) {
        argb |= 0xFF000000;
    }
    beforeChange();
    row(surfaces_->live, y)[x] = premultiply(argb);
    afterChange();
}

void BitmapData::lock() {
    ++lockDepth_;
}

void BitmapData::unlock() {
    if (lockDepth_ == 0 || --lockDepth_ > 0) {
        return;
    }
    if (surfaces_->shown) {
        cairo_surface_destroy(surfaces_->shown);
        surfaces_->shown = nullptr;
    }
    shown();
}

Ref<BitmapData> BitmapData::clone() const {
    auto copy = make<BitmapData>(width_, height_, transparent_, 0);
    copyAll(surfaces_->live, copy->surfaces_->live);
    return copy;
}

const void* BitmapData::pixels() const {
    cairo_surface_flush(surfaces_->live);
    return cairo_image_surface_get_data(surfaces_->live);
}

int BitmapData::stride() const {
    return cairo_image_surface_get_stride(surfaces_->live);
}

bool BitmapData::opaque() const {
    if (!transparent_) {
        return true;
    }
    if (opaqueVersion_ != version_) {
        // Scanned once per presented version; most transparent art stops at its first pixel.
        auto* surface = static_cast<cairo_surface_t*>(presentedSurface());
        cairo_surface_flush(surface);
        opaque_ = width_ > 0 && height_ > 0;
        for (int y = 0; y < height_ && opaque_; ++y) {
            const std::uint32_t* line = row(surface, y);
            opaque_ =
                std::all_of(line, line + width_, [](std::uint32_t p) { return p >> 24 == 0xFF; });
        }
        opaqueVersion_ = version_;
    }
    return opaque_;
}

void* BitmapData::presentedSurface() const {
    return surfaces_->shown ? surfaces_->shown : surfaces_->live;
}

void* BitmapData::surface() const {
    return surfaces_->live;
}

void* BitmapData::beginSurfaceChange() {
    beforeChange();
    return surfaces_->live;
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
    cairo_surface_flush(surfaces_->live);
    for (int y = 0; y < height_; ++y) {
        std::for_each(row(surfaces_->live, y), row(surfaces_->live, y) + width_,
                      [](std::uint32_t& p) { p |= 0xFF000000; });
    }
}

}  // namespace rt
