/*
 * Turns drawings into surfaces of their own, aligned to the frame's pixel grid, and holds those
 * surfaces between frames. A request reaches `use` through `image` or `drawing`; it hands back the
 * held pixels when version and placement match, else has `drawOwnPixels` paint new ones. The
 * second matching request also scans the pixels into runs, so a drawing that changes at every
 * request never pays for the scan. `endFrame` must follow a frame's requests: it clears the `used`
 * marks and frees entries that were not asked for or whose owner is gone.
 */
#include "runtime/render/KeptPixels.h"

#include <cmath>

#include "runtime/display/DisplayObject.h"
#include "runtime/raster/ImagePaint.h"

namespace rt {

namespace {

/// A run of opaque pixels shorter than this after blended ones is blended with them.
constexpr std::int32_t MIN_COPY = 8;

/// Pixels left free around a drawing, for its smoothed edges.
constexpr int MARGIN = 1;

/// Four screens of the largest size played on: a drawing far larger is drawn directly.
constexpr double MAX_PIXELS = 4.0 * 1536 * 2048;

/// Adds a run to the row whose runs start at `rowStart`.
void addRun(std::vector<ShownRuns::Run>& runs, std::size_t rowStart, std::int32_t x,
            std::int32_t length, bool opaque) {
    // Only the row's own runs may grow, hence the test against `rowStart`. A blended run swallows
    // a short opaque one: blended 0 to 10, opaque 10 to 15 and blended 15 to 20 end as a single
    // blended run of 20. The result is the same, since blending an opaque pixel yields that pixel.
    if (runs.size() > rowStart) {
        ShownRuns::Run& last = runs.back();
        bool touching = last.x + last.length == x;
        if (touching && (last.opaque == opaque || (!last.opaque && length < MIN_COPY))) {
            last.length += length;
            return;
        }
    }
    runs.push_back({x, length, opaque});
}

/// The kind of pixel runs are made of: 0 transparent, 1 partly covered, 2 opaque.
int kindOf(std::uint32_t pixel) {
    // Pixels are premultiplied, so a fully transparent one is zero in all four channels.
    return pixel == 0 ? 0 : (pixel >> 24 == 255 ? 2 : 1);
}

/// The kind of a block of pixels when all are of one kind, else -1.
int blockKind(const std::uint32_t* p, int n) {
    // An OR of zero means no pixel has any bit set; an AND whose top byte is 255 means no alpha is
    // lower. Blocks of partly covered pixels also give -1 and are then sorted pixel by pixel.
    std::uint32_t any = 0, all = ~0u;
    for (int i = 0; i < n; ++i) {
        any |= p[i];
        all &= p[i];
    }
    if (any == 0) {
        return 0;
    }
    return all >> 24 == 255 ? 2 : -1;
}

}  // namespace

bool Placement::of(const cairo_matrix_t& m, bool smoothing, Placement& placement, double& left,
                   double& top) {
    // Written as `!(x > 0)` so that NaN is refused too. On false the outputs are left untouched.
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0)) {
        return false;
    }
    // Rounding down keeps the fraction from 0 up to 1 for negative positions as well: -0.25 gives
    // pixel -1 and fraction 0.75.
    left = std::floor(m.x0);
    top = std::floor(m.y0);
    placement = {m.xx, m.yy, m.x0 - left, m.y0 - top, smoothing};
    return true;
}

ShownRuns ShownRuns::of(cairo_surface_t* image) {
    // Screens are mostly empty or opaque: blocks of one kind are taken whole.
    constexpr int BLOCK = 8;
    ShownRuns shown;
    int width = cairo_image_surface_get_width(image),
        height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image) / 4;
    const auto* pixels =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image));
    shown.rows.reserve(std::size_t(height) + 1);
    for (int y = 0; y < height; ++y) {
        std::size_t rowStart = shown.runs.size();
        shown.rows.push_back(std::uint32_t(rowStart));
        const std::uint32_t* row = pixels + std::ptrdiff_t(y) * stride;
        int runKind = 0, runStart = 0;
        // A run is written when the kind changes, and transparent stretches are dropped, so gaps
        // between runs are what drawing skips.
        auto extend = [&](int x, int kind) {
            if (kind != runKind) {
                if (runKind != 0) {
                    addRun(shown.runs, rowStart, runStart, x - runStart, runKind == 2);
                }
                runKind = kind;
                runStart = x;
            }
        };
        for (int x = 0; x < width;) {
            int n = std::min(BLOCK, width - x);
            if (int kind = blockKind(row + x, n); kind >= 0) {
                extend(x, kind);
                x += n;
                continue;
            }
            for (int end = x + n; x < end; ++x) {
                extend(x, kindOf(row[x]));
            }
        }
        // Closes a run that reaches the right edge; after a transparent end it does nothing.
        extend(width, 0);
    }
    // The extra entry ends the last row, so `rows[y + 1]` can be read for each row.
    shown.rows.push_back(std::uint32_t(shown.runs.size()));
    return shown;
}

Kept drawOwnPixels(const Rect& area, const Placement& placement, const DrawInto& what) {
    // The same pixels wherever the drawing lands, as long as it lands at the same place within
    // a pixel.
    double x0 = placement.fractionX + area.x * placement.scaleX;
    double y0 = placement.fractionY + area.y * placement.scaleY;
    double x1 = placement.fractionX + area.right() * placement.scaleX;
    double y1 = placement.fractionY + area.bottom() * placement.scaleY;
    Kept kept;
    // With a 10 wide area at 0, scale 1.5 and fraction 0.25, the drawing spans 0.25 to 15.25: the
    // offset is -1 and the width 16 + 1 + 1 = 18.
    kept.offsetX = int(std::floor(x0)) - MARGIN;
    kept.offsetY = int(std::floor(y0)) - MARGIN;
    int width = int(std::ceil(x1)) + MARGIN - kept.offsetX;
    int height = int(std::ceil(y1)) + MARGIN - kept.offsetY;
    kept.pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(kept.pixels);
    // Subtracting the offset moves the origin into the surface: in the example above it lands at
    // 1.25, keeping its fraction within a pixel.
    cairo_matrix_t m{placement.scaleX,
                     0,
                     0,
                     placement.scaleY,
                     placement.fractionX - kept.offsetX,
                     placement.fractionY - kept.offsetY};
    cairo_set_matrix(cr, &m);
    what(cr);
    cairo_destroy(cr);
    // Pending drawing must be finished before the pixels are read directly. The caller now owns
    // the surface.
    cairo_surface_flush(kept.pixels);
    return kept;
}

bool KeptPixels::fits(const Rect& area, const Placement& placement) {
    // Computed in doubles, so huge scales are refused before any size is turned into an int.
    return area.width * placement.scaleX * area.height * placement.scaleY <= MAX_PIXELS;
}

KeptPixels::~KeptPixels() {
    for (auto& [image, entry] : images_) {
        drop(entry);
        cairo_surface_destroy(image);
    }
    for (auto& [object, entry] : drawings_) {
        drop(entry.second);
    }
}

void KeptPixels::drop(Entry& entry) {
    // Destroying a null surface does nothing, so new entries can be dropped too. Resetting `kept`
    // also forgets the runs, which belong to the old pixels.
    cairo_surface_destroy(entry.kept.pixels);
    entry.kept = {};
}

const Kept& KeptPixels::use(Entry& entry, std::uint64_t version, const Placement& placement,
                            const std::function<Kept()>& draw) {
    entry.used = true;
    if (entry.kept.pixels && entry.version == version && entry.placement == placement) {
        if (!entry.kept.shownFound()) {
            entry.kept.shown = ShownRuns::of(entry.kept.pixels);
        }
        return entry.kept;
    }
    drop(entry);
    entry.version = version;
    entry.placement = placement;
    entry.kept = draw();
    return entry.kept;
}

const Kept& KeptPixels::image(cairo_surface_t* image, std::uint64_t version, int width, int height,
                              const Placement& placement) {
    auto [it, added] = images_.try_emplace(image);
    if (added) {
        // Taken once per entry and given back when the entry is erased or this object is
        // destroyed.
        cairo_surface_reference(image);
    }
    return use(it->second, version, placement, [&] {
        return drawOwnPixels({0, 0, double(width), double(height)}, placement, [&](cairo_t* cr) {
            paintImage(cr, image, width, height, placement.smoothing, 1);
        });
    });
}

const Kept& KeptPixels::drawing(const DisplayObject& object, std::uint64_t version,
                                const Rect& area, const Placement& placement,
                                const DrawInto& draw) {
    auto& [owner, entry] = drawings_[&object];
    // True for a new entry, whose weak reference is empty, and for an object that has taken the
    // address of one now gone; the old pixels must not be shown for it.
    if (owner.get() != &object) {
        drop(entry);
        entry = {};
        owner = WeakRef<DisplayObject>(const_cast<DisplayObject*>(&object));
    }
    return use(entry, version, placement, [&] { return drawOwnPixels(area, placement, draw); });
}

void KeptPixels::endFrame() {
    for (auto it = images_.begin(); it != images_.end();) {
        // Only this holds the image: what drew it is gone.
        bool gone = cairo_surface_get_reference_count(it->first) == 1;
        if (it->second.used && !gone) {
            // Cleared here so that the next frame has to ask again for the entry to stay.
            it->second.used = false;
            ++it;
            continue;
        }
        drop(it->second);
        cairo_surface_destroy(it->first);
        it = images_.erase(it);
    }
    for (auto it = drawings_.begin(); it != drawings_.end();) {
        auto& [owner, entry] = it->second;
        if (entry.used && owner.get() == it->first) {
            entry.used = false;
            ++it;
            continue;
        }
        drop(entry);
        it = drawings_.erase(it);
    }
}

}  // namespace rt
