#include "runtime/image/Picture.h"

#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace rt {

namespace {

/// An image of an ARGB8888 surface's pixels (straight alpha in, premultiplied stored).
Ref<BitmapData> fromSurface(SDL_Surface* decoded) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) {
        return nullptr;
    }
    auto image = make<BitmapData>(argb->w, argb->h, true, 0);
    PixelSurface& surface = image->beginSurfaceChange();
    unsigned char* out = surface.data();
    int stride = surface.stride();
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch);
        auto* row = reinterpret_cast<std::uint32_t*>(out + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < argb->w; ++x) {
            std::uint32_t p = in[x], a = p >> 24;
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

std::uint32_t premultiplied(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a == 0xFF ? p
                     : a << 24 | channel(p >> 16 & 0xFF) << 16 | channel(p >> 8 & 0xFF) << 8 |
                           channel(p & 0xFF);
}

void premultiplyRow(std::uint32_t* row, int width) {
    std::transform(row, row + width, row, premultiplied);
}

/// Where libpng reads from: a file or bytes in memory.
struct PngInput {
    std::FILE* file = nullptr;
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    static void read(png_structp png, png_bytep out, png_size_t count) {
        auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
        std::size_t got = 0;
        if (input->file) {
            got = std::fread(out, 1, count, input->file);
        } else {
            got = std::min(count, input->bytes.size() - input->at);
            std::memcpy(out, input->bytes.data() + input->at, got);
            input->at += got;
        }
        if (got != count) {
            png_error(png, "truncated");
        }
    }
};

/// Decodes rows straight into the image's surface as native premultiplied ARGB, each row
/// premultiplied while it is still in the cache. An error jumps out of here: nothing in this
/// frame needs destroying, and the caller drops the half-made `image`.
void readPng(png_structp png, png_infop info, Ref<BitmapData>& image) {
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);  // B, G, R, A in memory is a native 0xAARRGGBB word
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    }
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image = make<BitmapData>(int(width), int(height), BitmapData::Unfilled{});
    PixelSurface& surface = image->beginSurfaceChange();
    unsigned char* data = surface.data();
    int stride = surface.stride();
    auto row = [&](png_uint_32 y) { return data + std::ptrdiff_t(y) * stride; };
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row(y), nullptr);
            if (passes == 1) {
                premultiplyRow(reinterpret_cast<std::uint32_t*>(row(y)), int(width));
            }
        }
    }
    if (passes > 1) {
        for (png_uint_32 y = 0; y < height; ++y) {
            premultiplyRow(reinterpret_cast<std::uint32_t*>(row(y)), int(width));
        }
    }
    png_read_end(png, nullptr);
    image->endSurfaceChange();
}

Ref<BitmapData> decodePng(PngInput& input) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    // Lives outside the jump, so an error can drop what was made.
    auto image = std::make_unique<Ref<BitmapData>>();
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &input, PngInput::read);
        readPng(png, info, *image);
    } else {
        *image = nullptr;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return std::move(*image);
}

bool isPng(std::span<const std::uint8_t> head) {
    return head.size() >= 8 && png_sig_cmp(head.data(), 0, 8) == 0;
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
    if (isPng(bytes)) {
        PngInput input{nullptr, bytes};
        return decodePng(input);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    return decoded ? fromSurface(decoded) : nullptr;
}

Ref<BitmapData> Picture::load(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        return nullptr;
    }
    std::uint8_t head[8];
    std::size_t got = std::fread(head, 1, sizeof head, file.get());
    if (isPng({head, got})) {
        std::rewind(file.get());
        PngInput input{file.get()};
        return decodePng(input);
    }
    file.reset();
    SDL_Surface* decoded = IMG_Load(path.c_str());
    return decoded ? fromSurface(decoded) : nullptr;
}

Ref<BitmapData> Picture::fit(const BitmapData& source, int width, int height) {
    if (source.width() == 0 || source.height() == 0) {
        return make<BitmapData>(0, 0, true, 0);
    }
    double scale = std::min(double(width) / source.width(), double(height) / source.height());
    int w = std::clamp(static_cast<int>(std::lround(source.width() * scale)), 0, width);
    int h = std::clamp(static_cast<int>(std::lround(source.height() * scale)), 0, height);
    return scaled(source, w, h, scale, 0, 0);
}

Ref<BitmapData> Picture::cover(const BitmapData& source, int width, int height) {
    if (source.width() == 0 || source.height() == 0) {
        return make<BitmapData>(width, height, true, 0);
    }
    double scale = std::max(double(width) / source.width(), double(height) / source.height());
    return scaled(source, width, height, scale, (width - source.width() * scale) / 2,
                  (height - source.height() * scale) / 2);
}

bool Picture::savePng(const BitmapData& image, const std::string& path) {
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
