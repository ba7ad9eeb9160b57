// Feeds arbitrary text to the style-sheet reader and converts the rules it may have kept.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/StyleSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StyleSheet sheet;
    sheet.parseCSS(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* selector : {"a", "b", "title", "0"}) {
        sheet.transform(selector);
    }
    return 0;
}
