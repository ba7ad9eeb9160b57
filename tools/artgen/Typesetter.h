#pragma once
// Words of the art: lays out and draws text in the packaged Roboto Condensed faces (loaded into
// a private font configuration, never the system's fonts), sizes it to a box, and reports words
// that would have to be drawn smaller than the art allows or would be clipped.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

struct _PangoFontMap;
struct _PangoContext;
struct _FcConfig;

enum class Face { bold, regular, italic };
enum class HAlign { left, centre, right };

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

class Typesetter {
  public:
    /// The smallest size words may be drawn at, in design units.
    static constexpr double MIN_SIZE = 9;
    /// The sheet's words keep capitals at least this high in design units: 8 pixels on the 1x
    /// sheet of the smallest screen.
    static constexpr double MIN_CAP = 8;

    /// Loads the four faces from `fontDir`; throws std::runtime_error when one is missing.
    explicit Typesetter(const std::string& fontDir);
    ~Typesetter();
    Typesetter(const Typesetter&) = delete;
    Typesetter& operator=(const Typesetter&) = delete;

    /// The largest size, at most `maxSize`, at which `text` (lines split at '\n') fits in a box
    /// `width` by `height`: the widest line, and the capitals' height of every line.
    double fit(const std::string& text, Face face, double width, double height, double maxSize,
               double tracking = 0) const;
    /// Draws `text` at `size` in `box`, aligned by `align` and centred on the capitals' height
    /// vertically. Returns the ink box drawn (in the same units).
    /// `tracking` is the space added between letters, per unit of size (negative is tighter).
    Box draw(cairo_t* cr, const std::string& text, Face face, double size, const Box& box,
             HAlign align, std::uint32_t rgb, double alpha = 1, double tracking = 0) const;
    /// The ink width of one line at `size`.
    double inkWidth(const std::string& line, Face face, double size, double tracking = 0) const;
    /// The height of the capitals at `size`.
    double capHeight(Face face, double size) const;
    /// The height one line needs for capitals MIN_CAP high.
    double minLineHeight(Face face) const;

    /// Words sized below MIN_SIZE or drawn past their region's edge, as messages.
    const std::vector<std::string>& faults() const { return faults_; }
    void addFault(std::string message) const { faults_.push_back(std::move(message)); }

  private:
    struct Ink {
        double x, y, width, height;  // ink rectangle relative to the line's baseline origin
    };
    Ink measure(const std::string& line, Face face, double size, double tracking = 0) const;
    void* layout(const std::string& line, Face face, double size, double tracking) const;

    _FcConfig* config_ = nullptr;
    _PangoFontMap* fontMap_ = nullptr;
    _PangoContext* context_ = nullptr;
    mutable std::vector<std::string> faults_;
};

/// Lines of a caption split at '\n'.
std::vector<std::string> splitLines(const std::string& text);
