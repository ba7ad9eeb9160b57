// Feeds arbitrary text to the RTMP address parser.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/net/RtmpUrl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::RtmpUrl::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
