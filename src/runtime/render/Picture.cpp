/*
 * Turns encoded images into BitmapData and back, and makes resized copies. Both loaders hand SDL's
 * decoded surface to one converter that premultiplies the pixels, while fit and cover choose a
 * scale and offset and share one drawing helper. Failed decoding gives null, not an empty image.
 */
#include "runtime/render/Picture.h"

#include <SDL_image.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

namespace {

/// An image of an ARGB8888 surface's pixels (straight alpha in, premultiplied stored).
Ref<BitmapData> fromSurface(SDL_Surface* decoded) {
    // Takes ownership of the decoded surface and frees it whether or not the conversion succeeds,
    // so callers must not touch it again.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) {
        return nullptr;
    }
    auto image = make<BitmapData>(argb->w, argb->h, true, 0);
    auto* surface = static_cast<cairo_surface_t*>(image->beginSurfaceChange());
    unsigned char* out = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch);
        auto* row = reinterpret_cast<std::uint32_t*>(out + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < argb->w; ++x) {
            std::uint32_t p = in[x], a = p >> 24;
            // Rounds to the nearest value: a channel of 200 at alpha 128 gives 25727 / 255, which
            // is 100. Opaque pixels skip this, as it would leave them unchanged.
            auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a == 0xFF ? p
                               : a << 24 | channel(p >> 16 & 0xFF) << 16 |
                                     channel(p >> 8 & 0xFF) << 8 | channel(p & 0xFF);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    image->endSurfaceChange();
    return image;
}

Ref<BitmapData> scaled(const BitmapData& source, int width, int height, double scale, double tx,
                       double ty) {
    auto out = make<BitmapData>(std::max(width, 0), std::max(height, 0), true, 0);
    if (source.width() > 0 && source.height() > 0) {
        out->draw(source, Matrix{scale, 0, 0, scale, tx, ty}, std::nullopt, true);
    }
    return out;
}

}  // namespace

Ref<BitmapData> Picture::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, also on failure, so it is not freed here.
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    return decoded ? fromSurface(decoded) : nullptr;
}

Ref<BitmapData> Picture::load(const std::string& path) {
    SDL_Surface* decoded = IMG_Load(path.c_str());
    return decoded ? fromSurface(decoded) : nullptr;
}

// The smaller ratio keeps the whole image visible: 400 by 200 into 100 by 100 scales by 0.25 to
// 100 by 50. The box must not be negative, since it is the clamp's upper bound.
Ref<BitmapData> Picture::fit(const BitmapData& source, int width, int height) {
    if (source.width() == 0 || source.height() == 0) {
        return make<BitmapData>(0, 0, true, 0);
    }
    double scale = std::min(double(width) / source.width(), double(height) / source.height());
    int w = std::clamp(static_cast<int>(std::lround(source.width() * scale)), 0, width);
    int h = std::clamp(static_cast<int>(std::lround(source.height() * scale)), 0, height);
    return scaled(source, w, h, scale, 0, 0);
}

// The larger ratio fills the box and the overflow is cut evenly: 400 by 200 into 100 by 100 scales
// by 0.5 to 200 by 100, and an x offset of -50 centres it. An empty source gives a transparent
// image of the full size.
Ref<BitmapData> Picture::cover(const BitmapData& source, int width, int height) {
    if (source.width() == 0 || source.height() == 0) {
        return make<BitmapData>(width, height, true, 0);
    }
    double scale = std::max(double(width) / source.width(), double(height) / source.height());
    return scaled(source, width, height, scale, (width - source.width() * scale) / 2,
                  (height - source.height() * scale) / 2);
}

bool Picture::savePng(const BitmapData& image, const std::string& path) {
    // A PNG cannot have a zero side, so an empty image is saved with at least one pixel each way.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(image.width(), 1), std::max(image.height(), 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        return false;
    }
    SDL_LockSurface(out);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(out->pixels) +
                                                     std::ptrdiff_t(y) * out->pitch);
        for (int x = 0; x < image.width(); ++x) {
            row[x] = image.getPixel32(x, y);
        }
    }
    SDL_UnlockSurface(out);
    bool saved = IMG_SavePNG(out, path.c_str()) == 0;
    SDL_FreeSurface(out);
    return saved;
}

}  // namespace rt
