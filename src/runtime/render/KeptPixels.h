#pragma once
// Internal to the drawing code: pictures drawn scaled, text and vector drawings, drawn on pixels of
// their own laid on the frame's pixel grid, then laid on the frame. Every painter draws them so, so
// that the compositor can keep those pixels while what they show stays the same and copy them while
// it moves by whole pixels (a screen drawn at another scale than its pixels, sliding), and still
// draw exactly what a full drawing does.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "runtime/core/Geometry.h"
#include "runtime/core/RefCounted.h"

namespace rt {

class DisplayObject;

/// How a drawing lands on the frame: its scale and where its origin falls within a pixel.
struct Placement {
    double scaleX = 1, scaleY = 1;
    double fractionX = 0, fractionY = 0;
    bool smoothing = false;

    bool operator==(const Placement&) const = default;

    /// The placement of a drawing under `m`, when it is a scale by a positive amount with no
    /// turn; its origin lands in the pixel at (left, top).
    static bool of(const cairo_matrix_t& m, bool smoothing, Placement& placement, double& left,
                   double& top);
};

/// Where an image's pixels show: per row, runs of pixels that are not fully transparent, so
/// that drawing it passes over the rest and copies what is opaque.
struct ShownRuns {
    struct Run {
        std::int32_t x = 0, length = 0;
        bool opaque = false;
    };
    std::vector<Run> runs;
    /// Row y's runs are runs[rows[y]] up to runs[rows[y + 1]].
    std::vector<std::uint32_t> rows;

    static ShownRuns of(cairo_surface_t* image);
};

/// A drawing's own pixels: its top-left pixel lies at `offset` from the pixel its origin falls
/// in. `shown` is found once the pixels are used again in a later frame.
struct Kept {
    cairo_surface_t* pixels = nullptr;
    int offsetX = 0, offsetY = 0;
    ShownRuns shown;

    bool shownFound() const { return !shown.rows.empty(); }
};

/// Draws `what` in pixels of its own: `area` is the local rectangle it draws in, `placement`
/// how it lands on the frame.
using DrawInto = std::function<void(cairo_t*)>;
Kept drawOwnPixels(const Rect& area, const Placement& placement, const DrawInto& what);

class KeptPixels {
  public:
    KeptPixels() = default;
    ~KeptPixels();
    KeptPixels(const KeptPixels&) = delete;
    KeptPixels& operator=(const KeptPixels&) = delete;

    /// The pixels of `image` (its pixels of `version`) drawn with `placement`, kept from an
    /// earlier frame that asked for the same, or drawn now.
    const Kept& image(cairo_surface_t* image, std::uint64_t version, int width, int height,
                      const Placement& placement);
    /// The same for what an object draws itself (its words, its vector drawing), of `version`.
    const Kept& drawing(const DisplayObject& owner, std::uint64_t version, const Rect& area,
                        const Placement& placement, const DrawInto& draw);
    /// Ends a frame: lets go of what was not asked for in it or whose owner is gone.
    void endFrame();

    /// Whether a drawing of `area` with `placement` is drawn through pixels of its own: not
    /// when they would be huge.
    static bool fits(const Rect& area, const Placement& placement);

  private:
    struct Entry {
        std::uint64_t version = 0;
        Placement placement;
        Kept kept;
        bool used = true;
    };

    static void drop(Entry& entry);
    /// The entry asked for now: reused (its runs found the first time) when it was drawn the
    /// same, else drawn anew.
    static const Kept& use(Entry& entry, std::uint64_t version, const Placement& placement,
                           const std::function<Kept()>& draw);

    /// By image; each holds a reference to its image, so no other takes its address.
    std::unordered_map<cairo_surface_t*, Entry> images_;
    /// By object, with a weak reference that tells whether it is still the same.
    std::unordered_map<const DisplayObject*, std::pair<WeakRef<DisplayObject>, Entry>> drawings_;
};

}  // namespace rt
