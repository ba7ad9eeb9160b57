/*
 * Holds pixels as premultiplied 32-bit ARGB words in a Cairo image surface, reached either
 * directly by row or through a Cairo context. fill() and setPixel() premultiply the colour they
 * are given, and pixel() reverses that. Cairo must be flushed before its memory is written
 * directly and told afterwards; beginChange() and endChange() do this, and fill(), setPixel(),
 * copy(), premultiplyRow() and releaseRows() leave it to the caller for the surface they write.
 * Areas exclude their x1 and y1, and must already lie inside the surface.
 */
#include "runtime/raster/PixelSurface.h"

#include <cairo.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "runtime/raster/ImagePaint.h"

namespace rt {

namespace {

std::uint32_t premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 0xFF) {
        return argb;
    }
    // Adding 127 rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | channel(argb >> 16 & 0xFF) << 16 | channel(argb >> 8 & 0xFF) << 8 |
           channel(argb & 0xFF);
}

std::uint32_t unpremultiply(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 0xFF) {
        return p;
    }
    // No colour survives zero alpha, and the division below needs a nonzero one.
    if (a == 0) {
        return 0;
    }
    // The way back is not exact: 100 at alpha 128 gives (25500 + 64) / 128 = 199, where 200 went
    // in. The cap catches a channel larger than its alpha, which would otherwise spill into the
    // next channel.
    auto channel = [a](std::uint32_t c) {
        return std::min<std::uint32_t>((c * 255 + a / 2) / a, 255);
    };
    return a << 24 | channel(p >> 16 & 0xFF) << 16 | channel(p >> 8 & 0xFF) << 8 |
           channel(p & 0xFF);
}

// A context on `target` limited to `clipRect` (in target pixels) that draws through `matrix`.
cairo_t* drawingContext(cairo_surface_t* target, const Matrix& matrix,
                        const std::optional<Rect>& clipRect) {
    cairo_t* cr = cairo_create(target);
    // Clipped while the context still has its identity matrix; after cairo_transform the rectangle
    // would be moved and scaled as well.
    if (clipRect) {
        cairo_rectangle(cr, clipRect->x, clipRect->y, clipRect->width, clipRect->height);
        cairo_clip(cr);
    }
    cairo_matrix_t m{matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
    cairo_transform(cr, &m);
    return cr;
}

}  // namespace

// Negative sizes become 0, which makes an empty surface.
PixelSurface::PixelSurface(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)) {}

PixelSurface::~PixelSurface() {
    cairo_surface_destroy(surface_);
}

void PixelSurface::beginChange() {
    cairo_surface_flush(surface_);
}

void PixelSurface::endChange() {
    cairo_surface_mark_dirty(surface_);
}

// Zeroes rows y0 up to but not including y1; a reversed range becomes empty. With 4096-byte pages,
// a stride of 4000 and pixels starting on a page boundary, rows 1 to 4 span bytes 4000 to 16000:
// 96 bytes are cleared, the two pages from 4096 to 12288 are given back, and the last 3712 bytes
// are cleared.
void PixelSurface::releaseRows(int y0, int y1) {
    y0 = std::clamp(y0, 0, height_);
    y1 = std::clamp(y1, y0, height_);
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char* begin = data() + std::ptrdiff_t(y0) * stride();
    unsigned char* end = data() + std::ptrdiff_t(y1) * stride();
    auto* firstPage = reinterpret_cast<unsigned char*>(
        (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page);
    auto* lastPage =
        reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(end) / page * page);
    // Without a whole page inside the range, the rounded pointers meet or even cross, and the
    // sizes computed below would be wrong.
    if (lastPage <= firstPage) {
        std::memset(begin, 0, std::size_t(end - begin));
        return;
    }
    // Whole pages read as zeros once given back; the pieces of pages shared with kept rows
    // are cleared by hand.
    std::memset(begin, 0, std::size_t(firstPage - begin));
    // Reading zeros afterwards relies on private anonymous memory; a file mapping would show the
    // file's contents again.
    madvise(firstPage, std::size_t(lastPage - firstPage), MADV_DONTNEED);
    std::memset(lastPage, 0, std::size_t(end - lastPage));
}

// Converts in place, so it must run once on a row of plain colours; a second pass would darken
// translucent pixels again.
void PixelSurface::premultiplyRow(int y) {
    std::uint32_t* words = row(y);
    std::transform(words, words + width_, words, premultiply);
}

std::uint32_t* PixelSurface::row(int y) {
    return reinterpret_cast<std::uint32_t*>(data() + std::ptrdiff_t(y) * stride());
}

// Does not flush, so callers flush the surface before reading rows.
const std::uint32_t* PixelSurface::readRow(int y) const {
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_) +
                                                  std::ptrdiff_t(y) * stride());
}

unsigned char* PixelSurface::data() {
    return cairo_image_surface_get_data(surface_);
}

int PixelSurface::stride() const {
    return cairo_image_surface_get_stride(surface_);
}

// The flush finishes pending Cairo drawing first; the pointer belongs to the surface and ends with
// it.
const void* PixelSurface::pixels() const {
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

void PixelSurface::fill(PixelArea area, std::uint32_t argb) {
    std::uint32_t value = premultiply(argb);
    for (int y = area.y0; y < area.y1; ++y) {
        std::fill(row(y) + area.x0, row(y) + area.x1, value);
    }
}

void PixelSurface::setPixel(int x, int y, std::uint32_t argb) {
    row(y)[x] = premultiply(argb);
}

// Column x of row y lands at x + dx, y + dy: with dx = 5, column 10 goes to 15. memcpy needs
// separate memory, so a surface copied onto itself must not overlap within a row.
void PixelSurface::copy(const PixelSurface& source, PixelArea area, int dx, int dy, bool opaque) {
    cairo_surface_flush(source.surface_);
    int count = area.x1 - area.x0;
    for (int y = area.y0; y < area.y1; ++y) {
        std::uint32_t* out = row(y + dy) + area.x0 + dx;
        std::memcpy(out, source.readRow(y) + area.x0, std::size_t(count) * 4);
        if (opaque) {
            // Only alpha changes, so a premultiplied 0x80808080 becomes the grey 0xFF808080, as if
            // laid over black.
            std::for_each(out, out + count, [](std::uint32_t& p) { p |= 0xFF000000; });
        }
    }
}

// Both surfaces must have the same size, because the byte count comes from the source alone.
void PixelSurface::copyAll(const PixelSurface& source) {
    cairo_surface_flush(source.surface_);
    cairo_surface_flush(surface_);
    std::size_t bytes = std::size_t(source.stride()) * source.height_;
    if (bytes > 0) {
        std::memcpy(data(), cairo_image_surface_get_data(source.surface_), bytes);
    }
    cairo_surface_mark_dirty(surface_);
}

void PixelSurface::makeOpaque() {
    cairo_surface_flush(surface_);
    for (int y = 0; y < height_; ++y) {
        std::for_each(row(y), row(y) + width_, [](std::uint32_t& p) { p |= 0xFF000000; });
    }
}

std::uint32_t PixelSurface::pixel(int x, int y) const {
    cairo_surface_flush(surface_);
    return unpremultiply(readRow(y)[x]);
}

// An empty surface counts as not opaque; otherwise the scan stops at the first row holding a
// translucent pixel.
bool PixelSurface::allOpaque() const {
    cairo_surface_flush(surface_);
    bool opaque = width_ > 0 && height_ > 0;
    for (int y = 0; y < height_ && opaque; ++y) {
        const std::uint32_t* line = readRow(y);
        opaque = std::all_of(line, line + width_, [](std::uint32_t p) { return p >> 24 == 0xFF; });
    }
    return opaque;
}

void PixelSurface::paint(const PixelSurface& source, const Matrix& matrix,
                         const std::optional<Rect>& clipRect, bool smoothing, double alpha,
                         bool opaque) {
    drawThrough(matrix, clipRect, [&](cairo_t* cr) {
        paintImage(cr, source.surface_, source.width_, source.height_, smoothing, alpha, opaque);
    });
}

// The context lasts only for this call, so `draw` must not keep it without taking its own
// reference.
void PixelSurface::drawThrough(const Matrix& matrix, const std::optional<Rect>& clipRect,
                               const std::function<void(cairo_t* context)>& draw) {
    cairo_t* cr = drawingContext(surface_, matrix, clipRect);
    draw(cr);
    cairo_destroy(cr);
}

}  // namespace rt
