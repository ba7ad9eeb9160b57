#pragma once
// Internal to the drawing code: paints display objects, vector drawing, bitmaps and text onto
// a Cairo context, applying each object's transform, alpha, scroll rectangle and mask.

#include <cairo.h>

#include <unordered_map>

#include "runtime/display/DisplayObject.h"

namespace rt {

class Graphics;
class TextField;

/// A subtree's pixels kept from an earlier frame, drawn in its place while only its position
/// changes: `pixels` shows at `origin` in the subtree root's own coordinates.
struct CachedLayer {
    cairo_surface_t* pixels = nullptr;
    Point origin;
};
using CachedLayers = std::unordered_map<const DisplayObject*, CachedLayer>;

class Painter {
  public:
    /// `forceSmoothing` smooths every bitmap, whatever its own setting.
    explicit Painter(cairo_t* cr, bool forceSmoothing = false);

    /// Paints `root` and its subtree in the root's own coordinates (the context's current
    /// transform); the root's own transform and alpha are not applied.
    void paintContent(const DisplayObject& root);

    /// Subtrees drawn from kept pixels instead of their children.
    void setCachedLayers(const CachedLayers* layers) { layers_ = layers; }
    /// Paints nothing before `object` in paint order (it covers all of that with opaque pixels).
    void setStartAt(const DisplayObject* object) { startAt_ = object; }

  private:
    void paintObject(const DisplayObject& object);
    void paintOwn(const DisplayObject& object, double alpha);
    void paintGraphics(const Graphics& graphics);
    void paintText(const TextField& field);
    void clipToMask(const DisplayObject& mask);
    void addMaskPath(const DisplayObject& object, const Matrix& toRoot);
    bool clippedAway(const Rect& local) const;
    bool skipped(const DisplayObject& object);

    cairo_t* cr_;
    bool forceSmoothing_;
    const DisplayObject* root_ = nullptr;
    cairo_matrix_t rootMatrix_{};
    const CachedLayers* layers_ = nullptr;
    const DisplayObject* startAt_ = nullptr;
};

}  // namespace rt
