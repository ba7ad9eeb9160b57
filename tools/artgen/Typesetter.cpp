/*
 * Measures, fits and draws short texts in three faces of one font family, loaded from files into a
 * private font configuration. Measuring and drawing both build their lines through layout() on one
 * shared context, so a size found by fit() holds when draw() uses it with the same tracking. Lines
 * are placed by the height of the capitals and by their ink, not by the font's own line height and
 * side bearings. Callers fit first, then draw, and can judge the result by the ink box that draw()
 * returns.
 */
#include "Typesetter.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr const char* FAMILY = "Roboto Condensed";
// Distance between the baselines of two lines, per unit of size: the sheet's lines are
// capitals, with no descenders to make room for.
constexpr double LINE_PITCH = 1.0;
// Counted once above and once below the capitals: at size 10 it adds 0.6 to the height a line
// needs.
constexpr double OVERSHOOT = 0.03;

const char* faceFile(Face face) {
    switch (face) {
        case Face::bold:
            return "RobotoCondensed-Bold.ttf";
        case Face::regular:
            return "RobotoCondensed-Regular.ttf";
        case Face::italic:
            return "RobotoCondensed-Italic.ttf";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

void setColor(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

}  // namespace

// Returns at least one line: an empty text gives one empty line, and a trailing newline gives an
// empty last line. Code that computes lines.size() - 1 relies on this.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// The new configuration holds no system fonts, so layouts can use only the faces added here. The
// destructor does not run when a constructor throws, hence the explicit destroy before the
// exception.
Typesetter::Typesetter(const std::string& fontDir) {
    config_ = FcConfigCreate();
    for (Face face : {Face::bold, Face::regular, Face::italic}) {
        const std::string path = (std::filesystem::path(fontDir) / faceFile(face)).string();
        if (!FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(path.c_str()))) {
            FcConfigDestroy(config_);
            throw std::runtime_error("font face missing: " + path);
        }
    }
    fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
    context_ = pango_font_map_create_context(fontMap_);
    // Outlines only: the same design at every scale, laid out the same way.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    // With rounding on, glyphs would snap to whole units and a line's width would jump as fit()
    // varies the size.
    pango_context_set_round_glyph_positions(context_, FALSE);
}

Typesetter::~Typesetter() {
    g_object_unref(context_);
    g_object_unref(fontMap_);
    FcConfigDestroy(config_);
}

// The caller owns the returned PangoLayout and must release it with g_object_unref().
void* Typesetter::layout(const std::string& line, Face face, double size, double tracking) const {
    PangoLayout* layout = pango_layout_new(context_);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, FAMILY);
    pango_font_description_set_weight(desc,
                                      face == Face::bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(
        desc, face == Face::italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is not in points, so no screen resolution enters into it.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, line.c_str(), -1);
    if (tracking != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        // Tracking is a share of the size: -0.04 at size 12 is -0.48 units, which becomes -491 in
        // Pango's 1024ths.
        pango_attr_list_insert(attrs,
                               pango_attr_letter_spacing_new(int(tracking * size * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    return layout;
}

Typesetter::Ink Typesetter::measure(const std::string& line, Face face, double size,
                                    double tracking) const {
    auto* l = static_cast<PangoLayout*>(layout(line, face, size, tracking));
    PangoRectangle ink;
    pango_layout_get_extents(l, &ink, nullptr);
    const double baseline = double(pango_layout_get_baseline(l)) / PANGO_SCALE;
    g_object_unref(l);
    // The y is relative to the baseline and negative above it, which is why capHeight() negates
    // it.
    return {double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE - baseline,
            double(ink.width) / PANGO_SCALE, double(ink.height) / PANGO_SCALE};
}

double Typesetter::capHeight(Face face, double size) const {
    return -measure("H", face, size, 0).y;
}

// Cap height grows in proportion to size, so one measurement at 100 gives the size for the
// smallest capitals. If H stood 70 high there and MIN_CAP were 7, the size would be 10 and the
// result 7.6.
double Typesetter::minLineHeight(Face face) const {
    const double size = MIN_CAP * 100 / capHeight(face, 100);
    return MIN_CAP + 2 * OVERSHOOT * size;
}

double Typesetter::inkWidth(const std::string& line, Face face, double size,
                            double tracking) const {
    return measure(line, face, size, tracking).width;
}

// Returns maxSize if that fits, otherwise bisects between 1 and maxSize. A result of 1 may not
// fit, since that lower end is never tested; callers have to check what they get.
double Typesetter::fit(const std::string& text, Face face, double width, double height,
                       double maxSize, double tracking) const {
    const auto lines = splitLines(text);
    auto fits = [&](double size) {
        double widest = 0;
        for (const auto& line : lines) {
            widest = std::max(widest, measure(line, face, size, tracking).width);
        }
        // Round letters overshoot the capitals' height a little above and below.
        const double tall =
            capHeight(face, size) + 2 * OVERSHOOT * size + (lines.size() - 1) * size * LINE_PITCH;
        return widest <= width && tall <= height;
    };
    double low = 1, high = maxSize;
    if (fits(high)) {
        return high;
    }
    // Low moves only to sizes that fitted, so the result errs on the small side. With a true limit
    // of 10 and a range of 1 to 14, 7.5 fits, 10.75 does not, 9.125 does, and so on.
    for (int i = 0; i < 30; ++i) {
        const double mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

Box Typesetter::draw(cairo_t* cr, const std::string& text, Face face, double size, const Box& box,
                     HAlign align, std::uint32_t rgb, double alpha, double tracking) const {
    const auto lines = splitLines(text);
    const double cap = capHeight(face, size);
    const double pitch = size * LINE_PITCH;
    const double block = cap + (lines.size() - 1) * pitch;
    // Centres the block from the first line's capitals to the last baseline. Two lines at size 10
    // with capitals 7 high make a block of 17; in a box 40 high the baselines fall at 18.5 and
    // 28.5, leaving 11.5 above and below.
    double baseline = box.y + (box.height - block) / 2 + cap;
    Box inkBox{1e9, 1e9, 0, 0};
    double right = -1e9, bottom = -1e9;
    for (const auto& line : lines) {
        const Ink ink = measure(line, face, size, tracking);
        // Subtracting the ink's own offset puts the visible edge of the first letter on the box's
        // edge.
        double x = box.x - ink.x;
        if (align == HAlign::centre) {
            x = box.x + (box.width - ink.width) / 2 - ink.x;
        } else if (align == HAlign::right) {
            x = box.right() - ink.width - ink.x;
        }
        auto* l = static_cast<PangoLayout*>(layout(line, face, size, tracking));
        pango_cairo_update_context(cr, context_);
        // The context has just taken on the matrix of cr, and a layout does not notice such a
        // change by itself.
        pango_layout_context_changed(l);
        // Pango draws from the layout's top left corner, so the baseline is turned back into a
        // top.
        const double top = baseline - double(pango_layout_get_baseline(l)) / PANGO_SCALE;
        cairo_move_to(cr, x, top);
        setColor(cr, rgb, alpha);
        pango_cairo_show_layout(cr, l);
        g_object_unref(l);
        inkBox.x = std::min(inkBox.x, x + ink.x);
        inkBox.y = std::min(inkBox.y, baseline + ink.y);
        right = std::max(right, x + ink.x + ink.width);
        bottom = std::max(bottom, baseline + ink.y + ink.height);
        baseline += pitch;
    }
    // Measuring happens in plain design units again.
    pango_context_set_matrix(context_, nullptr);
    inkBox.width = right - inkBox.x;
    inkBox.height = bottom - inkBox.y;
    return inkBox;
}
