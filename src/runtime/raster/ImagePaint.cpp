#include "runtime/raster/ImagePaint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace rt {

void paintImage(cairo_t* cr, cairo_surface_t* image, int width, int height, bool smoothing,
                double alpha, bool opaque) {
    cairo_save(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    bool pixelAligned = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 &&
                        m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    if (pixelAligned && opaque && alpha >= 1) {
        // Opaque pixels over anything are the pixels themselves: copied, not blended.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    if (pixelAligned) {
        // A plain copy of pixels: the image's own edges bound it, which keeps the fast path.
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(cr, std::min(alpha, 1.0));
        cairo_restore(cr);
        return;
    }
    cairo_pattern_set_filter(pattern, smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Edge pixels repeat outward, so a smoothed edge stays as crisp as the rectangle.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, width, height);
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

}  // namespace rt
