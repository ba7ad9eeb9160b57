// Feeds arbitrary text as a Cookie header to the development server's session reader.

#include <cstddef>
#include <cstdint>
#include <string>

#include "DevServer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    devserver::sessionTokenFrom(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
