#pragma once
// Pictures in and out: PNG and JPEG decoding from files or bytes, resizing to fit or cover a
// box, and PNG saving. Failures of outside data give null or false, never an exception.

#include <cstdint>
#include <span>
#include <string>

#include "runtime/display/BitmapData.h"

namespace rt {

class Picture {
  public:
    /// A transparent image of the picture at its natural size; null when the bytes are not a
    /// picture read here (PNG through libpng, JPEG through SDL2_image).
    static Ref<BitmapData> decode(std::span<const std::uint8_t> bytes);
    /// The picture in a file; null when it is missing or unreadable.
    static Ref<BitmapData> load(const std::string& path);

    /// `source` scaled (smoothed) to fit inside `width` by `height` with its aspect kept:
    /// the result is as wide or as high as the box and no larger in the other direction.
    static Ref<BitmapData> fit(const BitmapData& source, int width, int height);
    /// `source` scaled (smoothed) to cover exactly `width` by `height`, centred, the overflow
    /// cut.
    static Ref<BitmapData> cover(const BitmapData& source, int width, int height);

    /// Writes the image as PNG; false on failure.
    static bool savePng(const BitmapData& image, const std::string& path);
};

}  // namespace rt
