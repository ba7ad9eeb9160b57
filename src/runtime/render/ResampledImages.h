#pragma once
// Internal to the drawing code: images drawn scaled. A scaled image is resampled into pixels
// of its own, laid on the frame's pixel grid, then laid on the frame; the same in every
// painter, so that the compositor can keep the resampled pixels of a screen drawn at another
// scale than its pixels and copy them while it stays the same and moves by whole pixels, and
// still draw exactly what a full drawing does.

#include <cairo.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rt {

/// How an image lands on the frame: its scale and where its origin falls within a pixel.
struct Placement {
    double scaleX = 1, scaleY = 1;
    double fractionX = 0, fractionY = 0;
    bool smoothing = false;

    bool operator==(const Placement&) const = default;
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

/// Resampled pixels and where they show.
struct Resampled {
    cairo_surface_t* pixels = nullptr;
    ShownRuns shown;
};

class ResampledImages {
  public:
    ResampledImages() = default;
    ~ResampledImages();
    ResampledImages(const ResampledImages&) = delete;
    ResampledImages& operator=(const ResampledImages&) = delete;

    /// The pixels of `image` (of `version`) resampled with `placement`; null until the
    /// same drawing was asked for in two frames in a row (one that changes in every frame is
    /// never kept).
    const Resampled* find(cairo_surface_t* image, std::uint64_t version, int width, int height,
                          const Placement& placement);
    /// Ends a frame: lets go of what was not asked for in it or whose image is gone.
    void endFrame();

    /// `image`, `width` by `height`, resampled with `placement`: the top-left pixel lies
    /// `margin` pixels above and left of the whole pixel the origin falls in.
    static cairo_surface_t* resample(cairo_surface_t* image, int width, int height,
                                     const Placement& placement);
    /// Whether a scaled image is drawn through resampled pixels: not when they would be huge.
    static bool resampled(int width, int height, const Placement& placement);

    /// Pixels left free around the image, for smoothed edges.
    static constexpr int margin = 1;

  private:
    struct Entry {
        std::uint64_t version = 0;
        Placement placement;
        Resampled kept;
        /// The frame it was first asked for in, and whether it was asked for in this one.
        std::uint64_t since = 0;
        bool used = true;
    };

    /// By image; each entry holds a reference to its image, so no other takes its address.
    std::unordered_map<cairo_surface_t*, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace rt
