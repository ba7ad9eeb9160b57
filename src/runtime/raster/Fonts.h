#pragma once
// The embedded fonts: the faces of a folder loaded into a private font configuration, so text
// never uses a font of the system. Family "Roboto Condensed" has four faces, chosen by the bold
// and italic flags of a format; aliases name one face directly.

#include <string>

namespace rt {

class Fonts {
  public:
    static inline const std::string FAMILY = "Roboto Condensed";

    /// Loads every .ttf and .otf file of `directory`; returns the number of faces loaded (0
    /// when the folder is missing or holds none). Load before making text fields: text is
    /// laid out again in the new faces, but a field keeps the size it was auto-sized to.
    static int load(const std::string& directory);
    /// Whether any face has been loaded.
    static bool loaded();
    /// Makes `alias` a font name that selects `family` in the given face.
    static void addAlias(const std::string& alias, const std::string& family, bool bold,
                         bool italic);
    /// Forgets every face and alias (tests).
    static void reset();

    /// The family and face a format's font name and flags select (aliases resolved).
    struct Face {
        std::string family;
        bool bold = false;
        bool italic = false;
    };
    static Face resolve(const std::string& font, bool bold, bool italic);

    /// The text engine's font map (a `PangoFontMap*`), internal to the text code.
    static void* fontMap();
    /// Counts loads and resets, so cached layouts know to lay out again.
    static unsigned generation();
    /// Called after every load and reset, so what shows text is drawn again.
    static void setChangeListener(void (*listener)());
};

}  // namespace rt
