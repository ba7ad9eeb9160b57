#pragma once
// Internal to the drawing code: paints display objects, vector drawing, bitmaps and text onto
// a Cairo context, applying each object's transform, alpha, scroll rectangle and mask.

#include <cairo.h>

#include "runtime/display/DisplayObject.h"

namespace rt {

class Graphics;
class TextField;

class Painter {
  public:
    /// `forceSmoothing` smooths every bitmap, whatever its own setting.
    explicit Painter(cairo_t* cr, bool forceSmoothing = false);

    /// Paints `root` and its subtree in the root's own coordinates (the context's current
    /// transform); the root's own transform and alpha are not applied.
    void paintContent(const DisplayObject& root);

    /// Paints an image's pixels from the origin of the current transform.
    static void paintImage(cairo_t* cr, cairo_surface_t* image, int width, int height,
                           bool smoothing, double alpha);

  private:
    void paintObject(const DisplayObject& object);
    void paintOwn(const DisplayObject& object, double alpha);
    void paintGraphics(const Graphics& graphics);
    void paintText(const TextField& field);
    void clipToMask(const DisplayObject& mask);
    void addMaskPath(const DisplayObject& object, const Matrix& toRoot);
    bool clippedAway(const Rect& local) const;

    cairo_t* cr_;
    bool forceSmoothing_;
    const DisplayObject* root_ = nullptr;
    cairo_matrix_t rootMatrix_{};
};

}  // namespace rt
