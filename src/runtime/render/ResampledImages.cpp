/*
 * Keeps scaled copies of images from frame to frame, each with a row-by-row index of the pixels
 * that show, so an unchanged picture need not be resampled again. A lookup first only notes an
 * image's version and placement; the copy is made when the same request comes in a later frame.
 * Ending a frame drops the entries that went unrequested during it, so a copy lasts only while it
 * keeps being asked for.
 */
#include "runtime/render/ResampledImages.h"

#include <cmath>

#include "runtime/raster/ImagePaint.h"

namespace rt {

namespace {

/// A run of opaque pixels shorter than this between blended ones is blended with them.
constexpr std::int32_t MIN_COPY = 8;

/// Adds a run to the row whose runs start at `rowStart`.
void addRun(std::vector<ShownRuns::Run>& runs, std::size_t rowStart, std::int32_t x,
            std::int32_t length, bool opaque) {
    // A run of the row above is never extended: one ending at x 5 would otherwise swallow a run
    // starting at 5 here.
    if (runs.size() > rowStart) {
        ShownRuns::Run& last = runs.back();
        bool touching = last.x + last.length == x;
        // With blended pixels 0-2, opaque 3-7 and blended 8-9, the five opaque ones are absorbed
        // and one blended run of ten results. A short opaque run that opens a row stays opaque.
        if (touching && (last.opaque == opaque || (!last.opaque && length < MIN_COPY))) {
            last.length += length;
            return;
        }
    }
    runs.push_back({x, length, opaque});
}

}  // namespace

ShownRuns ShownRuns::of(cairo_surface_t* image) {
    ShownRuns shown;
    int width = cairo_image_surface_get_width(image),
        height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image) / 4;
    const auto* pixels =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image));
    // Row y owns the runs from rows[y] up to rows[y + 1]; the extra last entry closes the bottom
    // row.
    shown.rows.reserve(std::size_t(height) + 1);
    for (int y = 0; y < height; ++y) {
        shown.rows.push_back(std::uint32_t(shown.runs.size()));
        std::uint32_t rowStart = shown.rows.back();
        const std::uint32_t* row = pixels + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < width;) {
            std::uint32_t alpha = row[x] >> 24;
            // The whole word is tested, not just alpha, so a pixel with colour but zero alpha
            // still counts as blended.
            if (row[x] == 0) {
                ++x;
                continue;
            }
            bool opaque = alpha == 255;
            int end = x + 1;
            while (end < width && row[end] != 0 && ((row[end] >> 24) == 255) == opaque) {
                ++end;
            }
            addRun(shown.runs, rowStart, x, end - x, opaque);
            x = end;
        }
    }
    shown.rows.push_back(std::uint32_t(shown.runs.size()));
    return shown;
}

ResampledImages::~ResampledImages() {
    for (auto& [image, entry] : entries_) {
        cairo_surface_destroy(entry.kept.pixels);
        cairo_surface_destroy(image);
    }
}

const Resampled* ResampledImages::find(cairo_surface_t* image, std::uint64_t version, int width,
                                       int height, const Placement& placement) {
    auto [it, added] = entries_.try_emplace(image);
    Entry& entry = it->second;
    if (added) {
        // This reference keeps the address used as key from being reused by another surface.
        cairo_surface_reference(image);
    } else if (entry.version == version && entry.placement == placement) {
        entry.used = true;
        // An image first noted in frame 5 gets its copy in frame 6 at the earliest, so one whose
        // placement changes every frame never costs a resampling.
        if (!entry.kept.pixels && entry.since < frame_) {
            entry.kept.pixels = resample(image, width, height, placement);
            entry.kept.shown = ShownRuns::of(entry.kept.pixels);
        }
        return entry.kept.pixels ? &entry.kept : nullptr;
    }
    // Each image has one entry, so a new version or placement discards the old copy and
    // invalidates the pointer returned for it.
    cairo_surface_destroy(entry.kept.pixels);
    entry = {version, placement, {}, frame_, true};
    return nullptr;
}

void ResampledImages::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& entry = it->second;
        // Only this holds the image: what drew it is gone.
        bool gone = cairo_surface_get_reference_count(it->first) == 1;
        if (entry.used && !gone) {
            entry.used = false;
            ++it;
            continue;
        }
        cairo_surface_destroy(entry.kept.pixels);
        cairo_surface_destroy(it->first);
        it = entries_.erase(it);
    }
}

bool ResampledImages::resampled(int width, int height, const Placement& placement) {
    // Four screens of the largest size played on: a picture far larger is drawn directly.
    constexpr double MAX_PIXELS = 4.0 * 1536 * 2048;
    return double(width) * placement.scaleX * double(height) * placement.scaleY <= MAX_PIXELS;
}

cairo_surface_t* ResampledImages::resample(cairo_surface_t* image, int width, int height,
                                           const Placement& placement) {
    // The same pixels wherever the image lands, as long as it lands at the same place within
    // a pixel.
    int w = int(std::ceil(placement.fractionX + width * placement.scaleX)) + 2 * margin;
    // A height of 10 at scale 1.5 and fraction 0.25 gives 15.25, rounded up to 16 before the
    // margins.
    int h = int(std::ceil(placement.fractionY + height * placement.scaleY)) + 2 * margin;
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(pixels);
    cairo_matrix_t m{placement.scaleX,
                     0,
                     0,
                     placement.scaleY,
                     placement.fractionX + margin,
                     placement.fractionY + margin};
    cairo_set_matrix(cr, &m);
    paintImage(cr, image, width, height, placement.smoothing, 1);
    cairo_destroy(cr);
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(pixels);
    return pixels;
}

}  // namespace rt
