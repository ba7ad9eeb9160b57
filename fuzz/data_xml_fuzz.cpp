// Feeds arbitrary text to the XML reader, then to the settings table and the texts and
// achievements records filled by their field mapping.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/TivelCore.h"
#include "framework/XMLLoader.h"
#include "init/DataInitializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto document =
        XMLLoader::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!document) {
        return 0;
    }
    TivelCore::properties().applySettings(*document, {{"device", "fuzz"}});
    TivelCore::properties().getString("API_URL");
    for (const char* element : {"text", "achiev"}) {
        for (const ResourceVO& entry :
             DataInitializer::entries(document->document_element(), element)) {
            (void)entry.value.size();
        }
    }
    return 0;
}
