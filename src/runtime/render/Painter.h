#pragma once
// Internal to the drawing code: paints display objects, vector drawing, bitmaps and text onto
// a Cairo context, applying each object's transform, alpha, scroll rectangle and mask.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace rt {

class Bitmap;
class Graphics;
class KeptPixels;
struct Kept;
struct Placement;
struct ShownRuns;
class TextField;

/// A subtree's pixels kept from an earlier frame, drawn in its place while only its position
/// changes: `pixels` shows at `origin` in the subtree root's own coordinates.
struct CachedLayer {
    cairo_surface_t* pixels = nullptr;
    Point origin;
};
using CachedLayers = std::unordered_map<const DisplayObject*, CachedLayer>;

/// What the compositor knows of where each subtree draws in this frame, so that drawing one
/// area passes over the subtrees that draw nothing in it.
class PaintHints {
  public:
    virtual ~PaintHints() = default;
    /// The stage pixels `object` and its subtree draw in, or null when not known.
    virtual const Rect* drawnArea(const DisplayObject& object) const = 0;
};

/// The pixels a compositor's pass draws into and the pass's rectangles of them: images that
/// land on whole pixels are copied or blended straight into them, the way the drawing library
/// would, without its cost per call.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // in pixels
    const cairo_region_t* area = nullptr;
    std::vector<cairo_rectangle_int_t> rects;
};

/// The local rectangle a drawing's first part fills when that part is one axis-aligned
/// rectangle holding everything the drawing draws, filled solid when `solid`.
std::optional<Rect> rectangleFill(const Graphics& graphics, bool solid);
/// The local rectangle a mask clips to when it is a drawing of one rectangle, nothing else.
std::optional<Rect> maskRectangle(const DisplayObject& mask);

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
    /// Passes over subtrees that draw nothing in `area` (stage pixels; the root painted must
    /// be the stage, in stage coordinates).
    void setCulling(const PaintHints* hints, const Rect& area) {
        hints_ = hints;
        cullArea_ = area;
    }
    /// Draws images straight into `target`, the surface painted on, where nothing but the
    /// target's rectangles clips them.
    void setPixelTarget(const PixelTarget* target) { target_ = target; }
    /// Keeps the own pixels of scaled pictures, words and vector drawings between frames, and
    /// draws them from those kept where they are the same.
    void setKeptPixels(KeptPixels* kept) { kept_ = kept; }

  private:
    template <class Visitor>
    friend void walkObject(const DisplayObject& object, Visitor& visitor);
    template <class Visitor>
    friend void walkContent(const DisplayObject& object, Visitor& visitor);

    // The steps of the shared walk.
    bool enter(const DisplayObject& object);
    void leave(const DisplayObject& object);
    void skipped(const DisplayObject&) {}
    void bitmap(const Bitmap& bitmap);
    void drawing(const DisplayObject& object, const Graphics& graphics);
    void text(const TextField& field);

    bool paintCachedLayer(const DisplayObject& object, double alpha);
    void clipToDrawnArea(const DisplayObject& object);
    bool paintDirect(cairo_surface_t* image, bool opaque, double alpha);
    /// An image's pixels and the whole pixel the current transform lays its origin on.
    struct Laid {
        const std::uint32_t* pixels;
        int stride, x, y, width, height;
    };
    Laid laid(cairo_surface_t* image) const;
    /// Copies or blends an image straight into the target's `rects`, at whole pixels.
    void layDirect(cairo_surface_t* image, bool opaque,
                   const std::vector<cairo_rectangle_int_t>& rects);
    /// The frame's rectangles an image may be laid on directly now; null when it is drawn
    /// into a group or clipped other than by whole-pixel rectangles.
    const std::vector<cairo_rectangle_int_t>* directRects(bool withEdges = false);
    void paintEdges(cairo_surface_t* image);
    void clipToBox(const std::optional<Rect>& local);
    bool paintResampled(const Bitmap& bitmap, cairo_surface_t* image);
    bool paintTextPixels(const TextField& field);
    bool paintGraphicsPixels(const DisplayObject& object, const Graphics& graphics);
    /// Draws `area` through pixels of its own, `draw` drawing into them, those kept between
    /// frames by `keep` when there is a keeper; false when it is drawn directly (turned, or
    /// huge).
    bool paintThroughOwnPixels(const Rect& area, bool smoothing,
                               const std::function<void(cairo_t*)>& draw,
                               const std::function<const Kept&(const Placement&)>& keep);
    /// Draws what `owner` draws itself in `area` (of `version`) through pixels of its own.
    bool paintDrawingPixels(const DisplayObject& owner, const Rect& area, std::uint64_t version,
                            const std::function<void(cairo_t*)>& draw);
    void paintOwnPixels(const Kept& kept, double left, double top);
    void paintRuns(cairo_surface_t* image, const ShownRuns& shown,
                   const std::vector<cairo_rectangle_int_t>& rects);
    std::optional<cairo_rectangle_int_t> wholeTextBox(const TextField& field) const;
    static bool fadedAsGroup(const DisplayObject& object);
    static bool clips(const DisplayObject& object);
    void paintGraphics(const Graphics& graphics);
    void paintText(const TextField& field);
    void clipToMask(const DisplayObject& mask);
    void addMaskPath(const DisplayObject& object, const Matrix& toRoot);
    bool clippedAway(const Rect& local) const;
    bool beforeStart(const DisplayObject& object);
    bool culled(const DisplayObject& object) const;

    cairo_t* cr_;
    bool forceSmoothing_;
    const DisplayObject* root_ = nullptr;
    cairo_matrix_t rootMatrix_{};
    const CachedLayers* layers_ = nullptr;
    const DisplayObject* startAt_ = nullptr;
    const PaintHints* hints_ = nullptr;
    Rect cullArea_;
    /// The alpha the current object's own bitmap is drawn with (1 when faded as a group).
    double ownAlpha_ = 1;
    const PixelTarget* target_ = nullptr;
    KeptPixels* kept_ = nullptr;
    /// Groups entered below the root: what is drawn in them does not go to the frame.
    int groupDepth_ = 0;
    /// The clips entered below the root, in device pixels, while each is a box (else `boxed_`
    /// is false); and, one for each object entered that clips or fades as a group, the box as
    /// it was outside it.
    Rect clipBox_{-1e9, -1e9, 2e9, 2e9};
    bool boxed_ = true;
    std::vector<std::pair<Rect, bool>> outerClips_;
    std::vector<cairo_rectangle_int_t> clipRects_, edgeRects_;
};

}  // namespace rt
