/*
 * Turns styled text into positioned lines with Pango and answers geometry questions about them.
 * update() must run first: it builds the Pango layout, applies one set of attributes per run and
 * caches every line's extents in pixels. Pango itself lays the lines out unaligned; offset() works
 * out the shift for a given alignment width, and indexAt(), caretRect(), rangeRects() and paint()
 * all apply it, so hit testing and drawing agree. A change in Fonts::generation() makes the next
 * update() replace both the shared context and the layout.
 */
#include "runtime/raster/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "runtime/raster/Fonts.h"

namespace rt {

namespace {

constexpr double MIN_SIZE = 0.1;  // Pango cannot lay out size 0; this shows as nothing

// Pango measures in 1/PANGO_SCALE (1/1024) of a pixel, so 1536 becomes 1.5.
double units(int pango) {
    return double(pango) / PANGO_SCALE;
}

/// The shared context: anti-aliased grey text with light hinting and unhinted metrics, so a
/// layout measures the same at every scale it is drawn at.
struct SharedContext {
    PangoContext* context = nullptr;
    unsigned generation = ~0u;
    ~SharedContext() {
        if (context) {
            g_object_unref(context);
        }
    }
};

// Built on first use and again whenever the font generation moves on. Dropping the old context
// here is fine for layouts made from it, because each holds its own reference.
PangoContext* sharedContext() {
    static SharedContext shared;
    PangoContext*& context = shared.context;
    if (!context || shared.generation != Fonts::generation()) {
        if (context) {
            g_object_unref(context);
        }
        shared.generation = Fonts::generation();
        context = pango_font_map_create_context(static_cast<PangoFontMap*>(Fonts::fontMap()));
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        // Pango rounds glyph positions to whole pixels by default, which would undo the unhinted
        // metrics set above.
        pango_context_set_round_glyph_positions(context, FALSE);
    }
    return context;
}

// Adds the run's font, colour, underline and spacing to `list`. Weight and slant come from the
// resolved face, not from the style, so Pango is asked for what Fonts::resolve() settled on.
void addRunAttributes(PangoAttrList* list, const TextRun& run) {
    const TextStyle& f = run.style;
    auto face = Fonts::resolve(f.font, f.bold, f.italic);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face.family.c_str());
    // An absolute size is in pixels rather than points, so resolution does not alter it: size 12
    // is passed as 12288.
    pango_font_description_set_absolute_size(description, std::max(f.size, MIN_SIZE) * PANGO_SCALE);
    pango_font_description_set_weight(description,
                                      face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description,
                                     face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    std::vector<PangoAttribute*> attributes;
    attributes.push_back(pango_attr_font_desc_new(description));
    // The attribute made above holds its own copy of the description.
    pango_font_description_free(description);
    std::uint32_t color = f.color;
    // Pango colours have 16 bits per channel; multiplying by 257 maps 0xFF to 0xFFFF exactly and
    // keeps 0 at 0.
    attributes.push_back(pango_attr_foreground_new(
        (color >> 16 & 0xFF) * 257, (color >> 8 & 0xFF) * 257, (color & 0xFF) * 257));
    if (f.underline) {
        attributes.push_back(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    }
    if (f.letterSpacing != 0) {
        attributes.push_back(
            pango_attr_letter_spacing_new(static_cast<int>(f.letterSpacing * PANGO_SCALE)));
    }
    // A new attribute spans the whole text until its range is set. The list takes ownership on
    // insertion, so nothing is freed here.
    for (auto* attribute : attributes) {
        attribute->start_index = static_cast<guint>(run.begin);
        attribute->end_index = static_cast<guint>(run.end);
        pango_attr_list_insert(list, attribute);
    }
}

/// The alignment of the paragraph a line starting at byte `index` belongs to.
TextAlign alignAt(const std::vector<TextRun>& runs, int index) {
    // Expects runs in text order. With runs ending at 5 and 9, index 5 takes the second run; an
    // index at or past 9, such as an empty last line, falls through to the last run.
    for (const auto& run : runs) {
        if (index < run.end) {
            return run.style.align;
        }
    }
    return runs.empty() ? TextAlign::LEFT : runs.back().style.align;
}

}  // namespace

TextLayout::TextLayout() = default;

TextLayout::~TextLayout() {
    if (layout_) {
        g_object_unref(layout_);
    }
}

void TextLayout::update(const std::string& text, const std::vector<TextRun>& runs,
                        double wrapWidth) {
    if (!layout_ || generation_ != Fonts::generation()) {
        if (layout_) {
            g_object_unref(layout_);
        }
        layout_ = pango_layout_new(sharedContext());
        generation_ = Fonts::generation();
    }
    pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
    PangoAttrList* list = pango_attr_list_new();
    for (const auto& run : runs) {
        addRunAttributes(list, run);
    }
    // Empty text still has one line, measured in the format typing would use.
    if (runs.empty() || text.empty()) {
        TextRun whole{0, 1, runs.empty() ? TextStyle{} : runs.front().style};
        addRunAttributes(list, whole);
    }
    pango_layout_set_attributes(layout_, list);
    // The layout keeps its own reference to the list.
    pango_attr_list_unref(list);
    double leading = runs.empty() ? 0 : runs.front().style.leading;
    // Spacing belongs to the whole layout, so the first run's leading serves every line, and
    // negative leading counts as 0.
    pango_layout_set_spacing(layout_, static_cast<int>(std::max(leading, 0.0) * PANGO_SCALE));
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    // A width of -1 turns wrapping off.
    pango_layout_set_width(layout_, wrapWidth > 0 ? static_cast<int>(wrapWidth * PANGO_SCALE) : -1);

    lines_.clear();
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    // The body runs before the test, so even empty text yields one line.
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        Line line;
        line.start = pango_layout_iter_get_line_readonly(iter)->start_index;
        line.x = units(logical.x);
        line.top = units(logical.y);
        line.width = units(logical.width);
        line.height = units(logical.height);
        line.baseline = units(pango_layout_iter_get_baseline(iter));
        line.align = alignAt(runs, line.start);
        lines_.push_back(line);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    width_ = 0;
    for (const auto& line : lines_) {
        width_ = std::max(width_, line.width);
    }
    height_ = lines_.empty() ? 0 : lines_.back().top + lines_.back().height;
    // Only the width is cleared; the height stays, so an empty field still has room for a caret.
    if (text.empty()) {
        width_ = 0;
    }
    if (!Fonts::loaded()) {
        // Without a face Pango measures nonsense; nothing is drawn, so nothing is measured.
        width_ = height_ = 0;
        for (auto& line : lines_) {
            line = Line{line.start};
        }
    }
}

// Returns the shift to add to layout coordinates. It takes line.x out again, since those already
// include it: centring a line of width 50 at x 10 in 200 gives 65, which puts its left edge at 75.
double TextLayout::offset(const Line& line, double alignWidth) const {
    switch (line.align) {
        case TextAlign::CENTER:
            return (alignWidth - line.width) / 2 - line.x;
        case TextAlign::RIGHT:
            return alignWidth - line.width - line.x;
        case TextAlign::LEFT:
            break;
    }
    return -line.x;
}

// Steps back from the first line starting after `index`: with starts 0, 6 and 12, index 6 gives
// the second line.
const TextLayout::Line& TextLayout::lineAt(int index) const {
    auto it = std::upper_bound(lines_.begin(), lines_.end(), index,
                               [](int i, const Line& line) { return i < line.start; });
    return it == lines_.begin() ? lines_.front() : *(it - 1);
}

int TextLayout::indexAt(Point p, double alignWidth) const {
    if (lines_.empty()) {
        return 0;
    }
    int number = 0;
    // Points above the text pick the first line and points below it the last.
    while (number + 1 < lineCount() && p.y >= lines_[number + 1].top) {
        ++number;
    }
    const Line& line = lines_[number];
    int index = 0, trailing = 0;
    // Pango wants x measured from the line's own left edge, so both the shift and line.x come off.
    pango_layout_line_x_to_index(
        pango_layout_get_line_readonly(layout_, number),
        static_cast<int>((p.x - offset(line, alignWidth) - line.x) * PANGO_SCALE), &index,
        &trailing);
    const char* text = pango_layout_get_text(layout_);
    const char* at = text + index;
    // `trailing` counts characters, not bytes, from the start of the hit cluster to its far edge.
    // Stepping by UTF-8 character keeps the result on a character boundary, and the terminator
    // stops it at the end.
    for (; trailing > 0 && *at; --trailing) {
        at = g_utf8_next_char(at);
    }
    return static_cast<int>(at - text);
}

Rect TextLayout::caretRect(int index, double alignWidth) const {
    PangoRectangle strong;
    pango_layout_get_cursor_pos(layout_, index, &strong, nullptr);
    const Line& line = lineAt(index);
    return {units(strong.x) + offset(line, alignWidth), units(strong.y), 0, units(strong.height)};
}

std::vector<Rect> TextLayout::rangeRects(int begin, int end, double alignWidth) const {
    std::vector<Rect> rects;
    for (int i = 0; i < lineCount(); ++i) {
        int* ranges = nullptr;
        int count = 0;
        // Fills `ranges` with `count` start and end pairs, more than one when mixed text
        // directions split the selection. The array is ours to free.
        pango_layout_line_get_x_ranges(pango_layout_get_line_readonly(layout_, i), begin, end,
                                       &ranges, &count);
        const Line& line = lines_[i];
        for (int r = 0; r < count; ++r) {
            double x0 = units(ranges[2 * r]), x1 = units(ranges[2 * r + 1]);
            // Spans without width would give invisible rectangles.
            if (x1 > x0) {
                rects.push_back({x0 + offset(line, alignWidth), line.top, x1 - x0, line.height});
            }
        }
        g_free(ranges);
    }
    return rects;
}

void TextLayout::paint(cairo_t* cr, Point origin, double alignWidth) const {
    // Black is only the fallback; each run's foreground attribute overrides it.
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int i = 0; i < lineCount(); ++i) {
        const Line& line = lines_[i];
        // Pango draws a line from the left end of its baseline, not from its top.
        cairo_move_to(cr, origin.x + offset(line, alignWidth) + line.x, origin.y + line.baseline);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout_, i));
    }
}

}  // namespace rt
