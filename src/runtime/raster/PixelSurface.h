#pragma once
// The pixels of one image in memory: premultiplied 32-bit words with alpha in the high byte,
// rows stride() bytes apart, on a Cairo image surface. Values in and out of fill(),
// setPixel() and pixel() are 0xAARRGGBB with straight alpha.
//
// Writes through fill(), setPixel(), copy() and row() go between beginChange() and
// endChange(), which hand the memory over from Cairo and back.

#include <cstdint>
#include <functional>
#include <optional>

#include "runtime/core/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

/// A rectangle of whole pixels; x1 and y1 lie just past it.
struct PixelArea {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class PixelSurface {
  public:
    /// Transparent black, never written: untouched pages cost no memory. Sizes below 0 count
    /// as 0.
    PixelSurface(int width, int height);
    ~PixelSurface();
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    void beginChange();
    void endChange();

    /// Sets every pixel of `area` (inside the surface) to `argb`.
    void fill(PixelArea area, std::uint32_t argb);
    /// Sets one pixel inside the surface to `argb`.
    void setPixel(int x, int y, std::uint32_t argb);
    /// Copies `area` of `source` (another surface) word for word to `area` moved by (dx, dy);
    /// both lie inside their surfaces. `opaque` forces the copied alpha to 0xFF.
    void copy(const PixelSurface& source, PixelArea area, int dx, int dy, bool opaque);
    /// Copies every pixel of `source`, a surface of the same size; needs no change bracket.
    void copyAll(const PixelSurface& source);
    /// Rows [y0, y1) become transparent black again and the whole memory pages they hold are
    /// given back, for a decoder that no longer needs them.
    void releaseRows(int y0, int y1);
    /// Forces every alpha byte to 0xFF (rounding in blends can lower it on opaque art).
    void makeOpaque();

    /// 0xAARRGGBB of a pixel inside the surface.
    std::uint32_t pixel(int x, int y) const;
    /// Whether the surface has pixels and every one is fully opaque.
    bool allOpaque() const;

    /// Blends `source` over this surface through `matrix`, limited to `clipRect` when given.
    /// The pixels of an `opaque` source are copied where they land on whole pixels.
    void paint(const PixelSurface& source, const Matrix& matrix,
               const std::optional<Rect>& clipRect, bool smoothing, double alpha, bool opaque);
    /// Calls `draw` with a context on this surface that draws through `matrix`, limited to
    /// `clipRect` when given.
    void drawThrough(const Matrix& matrix, const std::optional<Rect>& clipRect,
                     const std::function<void(cairo_t* context)>& draw);

    /// A row of words to write, for decoders.
    std::uint32_t* row(int y);
    /// Turns row `y`, written by a decoder as straight-alpha 0xAARRGGBB words, into the
    /// stored premultiplied form.
    void premultiplyRow(int y);
    unsigned char* data();
    int stride() const;
    /// The pixels to read, brought up to date.
    const void* pixels() const;
    /// The surface itself, for the drawing code.
    cairo_surface_t* cairoSurface() const { return surface_; }

  private:
    const std::uint32_t* readRow(int y) const;

    int width_;
    int height_;
    cairo_surface_t* surface_;
};

}  // namespace rt
