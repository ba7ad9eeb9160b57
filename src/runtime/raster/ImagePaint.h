#pragma once
// Pixels of one image painted onto a Cairo context: the step every bitmap drawing shares.

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

/// Paints an image's pixels from the origin of the current transform; the pixels of an
/// `opaque` image are copied where they land on whole pixels.
void paintImage(cairo_t* cr, cairo_surface_t* image, int width, int height, bool smoothing,
                double alpha, bool opaque = false);

}  // namespace rt
