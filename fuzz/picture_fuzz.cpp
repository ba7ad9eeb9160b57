// Feeds arbitrary bytes to the picture decoders, at the natural size and scaled into boxes
// (the band-by-band path and the whole-picture one).

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/image/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    rt::Picture::decode(bytes);
    for (const rt::PictureBox& box : {rt::PictureBox{rt::PictureScale::COVER, 6, 10},
                                      rt::PictureBox{rt::PictureScale::FIT, 37, 23}}) {
        rt::Picture::decode(bytes, box);
    }
    return 0;
}
