#include "runtime/image/Picture.h"

#include <cstdio>  // jpeglib.h uses FILE without including it

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace rt {

namespace {

/// Pictures beyond these sizes are refused: a few compressed bytes could otherwise claim
/// gigabytes. The largest picture of the game, the sprite sheet, has 8.9 million pixels.
constexpr std::uint32_t MAX_SIDE = 16384;
constexpr std::uint64_t MAX_PIXELS = std::uint64_t(1) << 24;
// The most libpng may allocate at once: its own buffers are a row or a chunk, never a picture
// (rows are decoded into the image), while a text chunk claiming gigabytes would otherwise be
// allocated before its bytes are found missing.
constexpr png_alloc_size_t MAX_PNG_ALLOCATION = 16 << 20;

png_voidp limitedAllocation(png_structp, png_alloc_size_t size) {
    return size > MAX_PNG_ALLOCATION ? nullptr : std::malloc(size);
}

void plainFree(png_structp, png_voidp memory) {
    std::free(memory);
}

bool tooLarge(std::uint32_t width, std::uint32_t height) {
    return width > MAX_SIDE || height > MAX_SIDE || std::uint64_t(width) * height > MAX_PIXELS;
}

/// Where a decoder reads from: a file or bytes in memory.
struct Input {
    std::FILE* file = nullptr;
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    /// libpng's reader.
    static void read(png_structp png, png_bytep out, png_size_t count) {
        auto* input = static_cast<Input*>(png_get_io_ptr(png));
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

/// Where a picture of `source` pixels lands in a box: its size and the scale and offset that
/// take it there.
struct Placement {
    int width, height;
    double scale, tx, ty;
};

Placement place(int sourceWidth, int sourceHeight, PictureScale mode, int boxWidth, int boxHeight) {
    double sw = sourceWidth, sh = sourceHeight;
    if (mode == PictureScale::FIT) {
        double scale = std::min(boxWidth / sw, boxHeight / sh);
        int w = std::clamp(static_cast<int>(std::lround(sw * scale)), 0, boxWidth);
        int h = std::clamp(static_cast<int>(std::lround(sh * scale)), 0, boxHeight);
        return {w, h, scale, 0, 0};
    }
    double scale = std::max(boxWidth / sw, boxHeight / sh);
    return {boxWidth, boxHeight, scale, (boxWidth - sw * scale) / 2, (boxHeight - sh * scale) / 2};
}

Matrix matrixOf(const Placement& at) {
    return {at.scale, 0, 0, at.scale, at.tx, at.ty};
}

/// Cairo samples a scaled picture through a 16.16 fixed-point transform that it re-centres on
/// each drawing's area, so bands drawn apart sample the same points as one drawing of the
/// whole only when the picture's step and offset lie on that grid.
bool bandsSampleAlike(const Placement& at) {
    auto onGrid = [](double v) {
        double units = v * 65536;
        return std::abs(units - std::round(units)) < 1e-6;
    };
    return at.scale > 0 && onGrid(1 / at.scale) && onGrid(at.tx / at.scale) &&
           onGrid(at.ty / at.scale);
}

Ref<BitmapData> scaled(const BitmapData& source, PictureScale mode, int width, int height) {
    if (source.width() == 0 || source.height() == 0) {
        return mode == PictureScale::FIT ? make<BitmapData>(0, 0, true, 0)
                                         : make<BitmapData>(width, height, true, 0);
    }
    Placement at = place(source.width(), source.height(), mode, width, height);
    auto out = make<BitmapData>(std::max(at.width, 0), std::max(at.height, 0), true, 0);
    out->draw(source, matrixOf(at), std::nullopt, true);
    return out;
}

/// Scales a picture into its placement while its rows are still arriving: every output row
/// is drawn once the source rows its filter reads have come, with the same drawing (and so the
/// same pixels) as one drawing of the whole picture, and the source rows no output row still
/// needs are given back. The decoded picture is never whole in memory.
class BandScaler {
  public:
    BandScaler(BitmapData& source, const Placement& at)
        : source_(source),
          at_(at),
          out_(make<BitmapData>(std::max(at.width, 0), std::max(at.height, 0), true, 0)),
          reach_(1 / at.scale + 3) {}

    /// Rows [0, decoded) of the source are in place.
    void rowsReady(int decoded) {
        int last = decoded >= source_.height() ? out_->height() : lastDrawable(decoded);
        if (last <= next_) {
            return;
        }
        out_->draw(source_, matrixOf(at_),
                   Rect{0, double(next_), double(out_->width()), double(last - next_)}, true);
        next_ = last;
        int unneeded = std::clamp(firstRead(next_), 0, source_.height());
        if (unneeded > released_) {
            source_.beginSurfaceChange().releaseRows(released_, unneeded);
            source_.endSurfaceChange();
            released_ = unneeded;
        }
    }
    Ref<BitmapData> result() const { return out_; }

  private:
    double centre(int row) const { return (row + 0.5 - at_.ty) / at_.scale; }
    /// The first source row the filter reads for output row `row`.
    int firstRead(int row) const { return static_cast<int>(std::floor(centre(row) - reach_)); }
    /// The output rows before the returned one read no source row from `decoded` on.
    int lastDrawable(int decoded) const {
        int row = next_;
        while (row < out_->height() && centre(row) + reach_ < decoded) {
            ++row;
        }
        return row;
    }

    BitmapData& source_;
    Placement at_;
    Ref<BitmapData> out_;
    double reach_;
    int next_ = 0;
    int released_ = 0;
};

/// What a PNG decoding makes: it lives outside libpng's error jump, so an error can drop it.
struct PngDecoding {
    Ref<BitmapData> image;
    std::optional<BandScaler> scaler;
};

/// Decodes rows straight into the image's surface as native premultiplied ARGB, each row
/// premultiplied while it is still in the cache. With `box`, a non-interlaced picture is
/// scaled into it band by band as its rows arrive and `image` becomes the scaled picture. An
/// error jumps out of here: nothing in this frame needs destroying, and the caller drops the
/// half-made decoding.
void readPng(png_structp png, png_infop info, PngDecoding& decoding,
             const std::optional<PictureBox>& box) {
    png_set_user_limits(png, MAX_SIDE, MAX_SIDE);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (tooLarge(width, height)) {
        png_error(png, "too large");
    }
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
    Ref<BitmapData>& image = decoding.image;
    std::optional<BandScaler>& scaler = decoding.scaler;
    image = make<BitmapData>(int(width), int(height), BitmapData::Unfilled{});
    if (box && passes == 1) {
        Placement at = place(int(width), int(height), box->scale, box->width, box->height);
        if (bandsSampleAlike(at)) {
            scaler.emplace(*image, at);
        }
    }
    constexpr png_uint_32 BAND = 64;
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height;) {
            PixelSurface& surface = image->beginSurfaceChange();
            for (png_uint_32 end = std::min(height, y + BAND); y < end; ++y) {
                png_read_row(png, reinterpret_cast<png_bytep>(surface.row(int(y))), nullptr);
                if (passes == 1) {
                    surface.premultiplyRow(int(y));
                }
            }
            image->endSurfaceChange();
            if (scaler) {
                scaler->rowsReady(int(y));
            }
        }
    }
    if (passes > 1) {
        PixelSurface& surface = image->beginSurfaceChange();
        for (png_uint_32 y = 0; y < height; ++y) {
            surface.premultiplyRow(int(y));
        }
        image->endSurfaceChange();
    }
    png_read_end(png, nullptr);
    if (scaler) {
        image = scaler->result();
    } else if (box) {
        image = scaled(*image, box->scale, box->width, box->height);
    }
}

Ref<BitmapData> decodePng(Input& input, const std::optional<PictureBox>& box) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr,
                                               nullptr, limitedAllocation, plainFree);
    if (!png) {
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    auto decoding = std::make_unique<PngDecoding>();
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &input, Input::read);
        readPng(png, info, *decoding, box);
    } else {
        decoding->image = nullptr;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return std::move(decoding->image);
}

bool isPng(std::span<const std::uint8_t> head) {
    return head.size() >= 8 && png_sig_cmp(head.data(), 0, 8) == 0;
}

bool isJpeg(std::span<const std::uint8_t> head) {
    return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

/// libjpeg's errors end the decoding through a jump instead of ending the process.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;

    static void fail(j_common_ptr info) {
        std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
    }
    static void quiet(j_common_ptr, int) {}
};

/// Decodes straight into the image's surface: libjpeg writes native opaque words.
void readJpeg(jpeg_decompress_struct& info, Ref<BitmapData>& image) {
    jpeg_read_header(&info, TRUE);
    if (tooLarge(info.image_width, info.image_height) || info.jpeg_color_space == JCS_CMYK ||
        info.jpeg_color_space == JCS_YCCK) {
        jpeg_abort_decompress(&info);
        return;
    }
    info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&info);
    image =
        make<BitmapData>(int(info.output_width), int(info.output_height), BitmapData::Unfilled{});
    PixelSurface& surface = image->beginSurfaceChange();
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(surface.row(int(info.output_scanline)));
        jpeg_read_scanlines(&info, &row, 1);
    }
    image->endSurfaceChange();
    jpeg_finish_decompress(&info);
}

Ref<BitmapData> decodeJpeg(Input& input) {
    jpeg_decompress_struct info{};
    // Lives outside the jump, so an error can drop what was made.
    auto errors = std::make_unique<JpegErrors>();
    auto image = std::make_unique<Ref<BitmapData>>();
    info.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = JpegErrors::fail;
    errors->manager.emit_message = JpegErrors::quiet;
    if (setjmp(errors->jump) == 0) {
        jpeg_create_decompress(&info);
        if (input.file) {
            jpeg_stdio_src(&info, input.file);
        } else {
            jpeg_mem_src(&info, input.bytes.data(), static_cast<unsigned long>(input.bytes.size()));
        }
        readJpeg(info, *image);
    } else {
        *image = nullptr;
    }
    jpeg_destroy_decompress(&info);
    return std::move(*image);
}

Ref<BitmapData> decodeAny(std::span<const std::uint8_t> bytes,
                          const std::optional<PictureBox>& box) {
    Input input{nullptr, bytes};
    if (isPng(bytes)) {
        return decodePng(input, box);
    }
    Ref<BitmapData> image = isJpeg(bytes) ? decodeJpeg(input) : nullptr;
    return image && box ? scaled(*image, box->scale, box->width, box->height) : image;
}

/// Writes one image row as straight-alpha bytes in libpng's order.
void straightRow(const BitmapData& image, int y, std::vector<std::uint32_t>& row) {
    for (int x = 0; x < image.width(); ++x) {
        row[std::size_t(x)] = image.getPixel32(x, y);
    }
}

bool writePng(std::FILE* file, const BitmapData& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    auto row = std::make_unique<std::vector<std::uint32_t>>(std::size_t(image.width()));
    bool written = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        if constexpr (std::endian::native == std::endian::little) {
            png_set_bgr(png);
        } else {
            png_set_swap_alpha(png);
        }
        for (int y = 0; y < image.height(); ++y) {
            straightRow(image, y, *row);
            png_write_row(png, reinterpret_cast<png_const_bytep>(row->data()));
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return written;
}

}  // namespace

Ref<BitmapData> Picture::decode(std::span<const std::uint8_t> bytes) {
    return decodeAny(bytes, std::nullopt);
}

Ref<BitmapData> Picture::decode(std::span<const std::uint8_t> bytes, const PictureBox& box) {
    return box.scale == PictureScale::NATURAL ? decode(bytes) : decodeAny(bytes, box);
}

Ref<BitmapData> Picture::load(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        return nullptr;
    }
    std::uint8_t head[8];
    std::size_t got = std::fread(head, 1, sizeof head, file.get());
    std::rewind(file.get());
    Input input{file.get()};
    if (isPng({head, got})) {
        return decodePng(input, std::nullopt);
    }
    return isJpeg({head, got}) ? decodeJpeg(input) : nullptr;
}

Ref<BitmapData> Picture::fit(const BitmapData& source, int width, int height) {
    return scaled(source, PictureScale::FIT, width, height);
}

Ref<BitmapData> Picture::cover(const BitmapData& source, int width, int height) {
    return scaled(source, PictureScale::COVER, width, height);
}

bool Picture::savePng(const BitmapData& image, const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         std::fclose);
    if (!file || image.width() == 0 || image.height() == 0) {
        return false;
    }
    return writePng(file.get(), image) && std::fclose(file.release()) == 0;
}

}  // namespace rt
