// Feeds arbitrary text to the scripted-run parser.

#include <cstddef>
#include <cstdint>
#include <string>

#include "init/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    Script::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
