#pragma once
// The laid-out lines of a text in the embedded fonts, with alignment inside a given width,
// hit testing, caret and range positions, and painting.

#include <string>
#include <vector>

#include "runtime/core/Geometry.h"
#include "runtime/raster/TextStyle.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace rt {

class TextLayout {
  public:
    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    /// Lays `text` out in the styles of `runs` (byte ranges), wrapping at `wrapWidth` when
    /// above 0.
    void update(const std::string& text, const std::vector<TextRun>& runs, double wrapWidth);

    double width() const { return width_; }
    double height() const { return height_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }

    /// Positions below are relative to the text's top-left corner, lines aligned inside
    /// `alignWidth`.
    /// The byte index nearest to a point.
    int indexAt(Point p, double alignWidth) const;
    /// The caret before byte `index`: x, top and line height (width 0).
    Rect caretRect(int index, double alignWidth) const;
    /// Rectangles covering bytes [begin, end).
    std::vector<Rect> rangeRects(int begin, int end, double alignWidth) const;

    void paint(cairo_t* cr, Point origin, double alignWidth) const;

  private:
    struct Line {
        int start = 0;  // byte index
        double x = 0;   // logical left inside the layout
        double top = 0;
        double width = 0;
        double height = 0;
        double baseline = 0;
        TextAlign align = TextAlign::LEFT;
    };
    double offset(const Line& line, double alignWidth) const;
    const Line& lineAt(int index) const;

    PangoLayout* layout_ = nullptr;
    unsigned generation_ = ~0u;
    std::vector<Line> lines_;
    double width_ = 0;
    double height_ = 0;
};

}  // namespace rt
