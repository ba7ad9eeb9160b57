#pragma once
// A 32-bit ARGB image in memory (transparent or opaque): the pixels of bitmaps, canvases and
// pictures. Pixel values in and out are 0xAARRGGBB as stored, never premultiplied.
//
// Changes reach the screen on the next frame; while the image is locked the screen keeps
// showing what it held at lock time, and unlock shows every change at once.

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/core/Geometry.h"
#include "runtime/core/RefCounted.h"
#include "runtime/raster/PixelSurface.h"

namespace rt {

class DisplayObject;

class BitmapData : public RefCounted {
  public:
    /// A `width` by `height` image filled with `fillColor` (0xAARRGGBB). An opaque image
    /// ignores the alpha byte (every pixel has alpha 0xFF); a transparent one takes it, so the
    /// default fill 0xFFFFFFFF is opaque white and 0x00FFFFFF (or 0xFFFFFF) fully transparent.
    /// Sizes below 0 count as 0.
    BitmapData(int width, int height, bool transparent = true,
               std::uint32_t fillColor = 0xFFFFFFFF);
    /// A transparent image whose pixels its maker writes at once (a decoder, through
    /// beginSurfaceChange()): they are not filled first.
    struct Unfilled {};
    BitmapData(int width, int height, Unfilled);
    ~BitmapData() override;

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    /// Whether every presented pixel is fully opaque (always for an opaque image), so the
    /// pixels can be copied rather than blended.
    bool opaque() const;
    Rect rect() const { return {0, 0, double(width_), double(height_)}; }

    /// Sets every pixel of `r` (clipped to the image) to `argb`, replacing what was there.
    void fillRect(const Rect& r, std::uint32_t argb);
    /// Copies `sourceRect` of `source` to `destPoint` exactly, alpha included (no blending).
    /// Parts of the rectangle outside either image are left out. `source` may be this image.
    void copyPixels(const BitmapData& source, const Rect& sourceRect, Point destPoint);
    /// Blends `source` over this image through `matrix` (source to this image's pixels), with
    /// `alpha` applied, limited to `clipRect` (in this image's pixels) when given; `smoothing`
    /// chooses bilinear over nearest sampling when the transform resamples.
    void draw(const BitmapData& source, const Matrix& matrix = {},
              std::optional<Rect> clipRect = std::nullopt, bool smoothing = false,
              double alpha = 1);
    /// Rasterises a display object and its children over this image: the object is drawn in
    /// its own coordinates (its own position, scale, rotation and alpha are not applied; its
    /// children's are), then through `matrix`.
    void draw(const DisplayObject& source, const Matrix& matrix = {},
              std::optional<Rect> clipRect = std::nullopt, bool smoothing = false);
    /// What draws a display object for the call above, in the context's current transform
    /// (the `cairo_t*` of a PixelSurface): the drawing layer sets it, as the display list cannot
    /// draw itself.
    using ObjectPainter = void (*)(void* context, const DisplayObject& source, bool smoothing);
    static void setObjectPainter(ObjectPainter painter);

    /// 0xAARRGGBB of a pixel; 0 outside the image.
    std::uint32_t getPixel32(int x, int y) const;
    /// 0xRRGGBB of a pixel (alpha dropped).
    std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    /// Sets one pixel to 0xAARRGGBB (alpha forced to 0xFF on an opaque image); ignored outside.
    void setPixel32(int x, int y, std::uint32_t argb);

    /// Batches changes: the screen shows them only at the matching unlock. Calls nest.
    void lock();
    void unlock();
    bool locked() const { return lockDepth_ > 0; }

    Ref<BitmapData> clone() const;

    /// Changes whenever the presented pixels change (a drawing call while unlocked, an
    /// unlock); never repeats, even across images.
    std::uint64_t version() const { return version_; }

    /// The live pixels, premultiplied, as native 32-bit words with alpha in the high byte;
    /// rows lie stride() bytes apart.
    const void* pixels() const;
    int stride() const;

    /// The pixels as the screen must show them now: the image itself, or its state at lock
    /// time while locked.
    const PixelSurface& presentedSurface() const;
    /// The live pixels, to read.
    const PixelSurface& surface() const { return live_; }
    /// The live pixels to write directly; endSurfaceChange() after.
    PixelSurface& beginSurfaceChange();
    void endSurfaceChange();

  private:
    friend class Bitmap;
    friend class Graphics;
    /// Objects that show these pixels, marked changed with them (once per use).
    void addUser(DisplayObject* object) { users_.push_back(object); }
    void removeUser(DisplayObject* object);

    void beforeChange();
    void afterChange();
    void keepOpaque();
    void shown();

    int width_;
    int height_;
    bool transparent_;
    int lockDepth_ = 0;
    std::uint64_t version_ = 0;
    mutable std::uint64_t opaqueVersion_ = ~std::uint64_t(0);
    mutable bool opaque_ = false;
    std::vector<DisplayObject*> users_;
    PixelSurface live_;
    std::optional<PixelSurface> shown_;  // the pixels at lock time, made at the first change
    bool blank_ = false;                 // made transparent black and never changed since
};

}  // namespace rt
