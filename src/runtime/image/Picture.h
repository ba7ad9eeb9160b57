#pragma once
// Pictures in and out: PNG (libpng) and JPEG (libjpeg) decoding from files or bytes, resizing
// to fit or cover a box, and PNG saving. Failures of outside data give null or false, never an
// exception; a picture over 16384 pixels a side or 16.7 million pixels in all is refused.

#include <cstdint>
#include <span>
#include <string>

#include "runtime/display/BitmapData.h"

namespace rt {

enum class PictureScale { NATURAL, FIT, COVER };

/// A box for a picture to fit into or cover.
struct PictureBox {
    PictureScale scale;
    int width, height;
};

class Picture {
  public:
    /// A transparent image of the picture at its natural size; null when the bytes are not a
    /// PNG or JPEG picture.
    static Ref<BitmapData> decode(std::span<const std::uint8_t> bytes);
    /// The picture fitted into or covering `box` (natural with NATURAL), the same pixels as
    /// fit() or cover() of decode() give. A PNG is scaled while its rows arrive, so the whole
    /// decoded picture is never in memory at once.
    static Ref<BitmapData> decode(std::span<const std::uint8_t> bytes, const PictureBox& box);
    /// The picture in a file; null when it is missing or unreadable.
    static Ref<BitmapData> load(const std::string& path);

    /// `source` scaled (smoothed) to fit inside `width` by `height` with its aspect kept:
    /// the result is as wide or as high as the box and no larger in the other direction.
    static Ref<BitmapData> fit(const BitmapData& source, int width, int height);
    /// `source` scaled (smoothed) to cover exactly `width` by `height`, centred, the overflow
    /// cut.
    static Ref<BitmapData> cover(const BitmapData& source, int width, int height);

    /// Writes the image as PNG; false on failure and for an image without pixels.
    static bool savePng(const BitmapData& image, const std::string& path);
};

}  // namespace rt
