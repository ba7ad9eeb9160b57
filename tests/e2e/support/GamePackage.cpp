/*
 * Gives a test its own package by copying the built one and replacing three addresses in the
 * copy's settings file. The server must already be running, since its URLs contain the ports it
 * was started on.
 */
#include "e2e/support/GamePackage.h"

#include <pugixml.hpp>

#include <map>
#include <stdexcept>

namespace e2e {

void copyPackage(const std::filesystem::path& folder, const DevServerProcess& server) {
    namespace fs = std::filesystem;
    fs::copy(ZQ_PACKAGE_DIR, folder, fs::copy_options::recursive);
    const fs::path settings = folder / "config" / "settings.xml";
    pugi::xml_document document;
    if (!document.load_file(settings.c_str())) {
        throw std::runtime_error("cannot read " + settings.string());
    }
    const std::map<std::string, std::string> addresses = {{"API_URL", server.apiUrl()},
                                                          {"RED5_URL", server.rtmpUrl()},
                                                          {"RED5_REMOTE_URL", server.gatewayUrl()}};
    // Counts the replacements to catch a settings file of another shape: one id missing gives 2,
    // one id repeated gives 4, and both differ from the 3 expected.
    std::size_t written = 0;
    for (pugi::xml_node property : document.child("settings").children("property")) {
        auto address = addresses.find(property.attribute("id").value());
        if (address != addresses.end()) {
            property.attribute("value").set_value(address->second.c_str());
            ++written;
        }
    }
    if (written != addresses.size() || !document.save_file(settings.c_str())) {
        throw std::runtime_error("cannot point " + settings.string() + " at the test's server");
    }
}

}  // namespace e2e
