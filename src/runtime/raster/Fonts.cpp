/*
 * Keeps one process-wide state: a private fontconfig configuration, the Pango font map that draws
 * on it, the alias table and a generation counter. Configuration and map are made together when
 * load() or fontMap() first needs them, and released together by reset() or at exit. A load that
 * adds a face, a new alias and a reset all end in changed(), which raises the counter and then
 * calls the listener.
 */
#include "runtime/raster/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

namespace rt {

namespace {

struct FontState {
    FcConfig* config = nullptr;
    PangoFontMap* map = nullptr;
    int faces = 0;
    unsigned generation = 0;
    std::map<std::string, Fonts::Face> aliases;
    void (*listener)() = nullptr;

    // Released at exit: fontconfig hides its pointers, so a live configuration reads as leaked.
    ~FontState() { release(); }
    void release() {
        // One check covers both pointers because ensureMap() sets them together.
        if (map) {
            g_object_unref(map);
            FcConfigDestroy(config);
        }
        // Cleared so that ensureMap() builds a new pair after a reset, and the destructor does not
        // release the old one twice.
        map = nullptr;
        config = nullptr;
    }
};

FontState& state() {
    static FontState fonts;
    return fonts;
}

/// A configuration that knows no font but those loaded here: no system folders, no rules.
void ensureMap() {
    auto& s = state();
    if (s.map) {
        return;
    }
    s.config = FcConfigCreate();
    // The FreeType backend is named explicitly because the cast below needs a font map based on
    // fontconfig.
    s.map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(s.map), s.config);
}

void changed() {
    // Raised before the listener runs, so a listener that compares generations already sees the
    // new one.
    ++state().generation;
    if (state().listener) {
        state().listener();
    }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// fontconfig stores its pointers as offsets, so LeakSanitizer takes its live data for leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

int Fonts::load(const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    // The error_code overloads report instead of throwing: a missing folder ends the loop at once
    // with no files.
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        auto extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (extension == ".ttf" || extension == ".otf") {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting adds the files in the same order on each run.
    std::sort(files.begin(), files.end());
    ensureMap();
    auto& s = state();
    int loaded = 0;
    for (const auto& file : files) {
        if (FcConfigAppFontAddFile(s.config, reinterpret_cast<const FcChar8*>(file.c_str()))) {
            ++loaded;
        }
    }
    if (loaded > 0) {
        s.faces += loaded;
        // Pango caches what it looked up, so it must hear of the new faces before changed() lets
        // listeners lay text out again.
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(s.map));
        changed();
    }
    return loaded;
}

bool Fonts::loaded() {
    return state().faces > 0;
}

void Fonts::addAlias(const std::string& alias, const std::string& family, bool bold, bool italic) {
    state().aliases[alias] = {family, bold, italic};
    changed();
}

Fonts::Face Fonts::resolve(const std::string& font, bool bold, bool italic) {
    auto& aliases = state().aliases;
    if (auto it = aliases.find(font); it != aliases.end()) {
        // Flags add up: an alias for a bold face, asked for in italic, gives bold italic, and a
        // caller cannot switch off a flag the alias sets. The family is not looked up again, so
        // aliases do not chain.
        return {it->second.family, it->second.bold || bold, it->second.italic || italic};
    }
    return {font, bold, italic};
}

void Fonts::reset() {
    auto& s = state();
    s.release();
    // The generation and the listener survive a reset: a counter set back to 0 could match the one
    // an old layout remembers.
    s.faces = 0;
    s.aliases.clear();
    changed();
}

void* Fonts::fontMap() {
    ensureMap();
    // The state keeps its own reference, so a caller holding the pointer beyond reset() needs one
    // too.
    return state().map;
}

void Fonts::setChangeListener(void (*listener)()) {
    state().listener = listener;
}

unsigned Fonts::generation() {
    return state().generation;
}

}  // namespace rt
