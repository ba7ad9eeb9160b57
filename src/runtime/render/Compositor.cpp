#include "runtime/render/Compositor.h"

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "runtime/render/KeptPixels.h"
#include "runtime/render/Painter.h"
#include "runtime/render/Survey.h"

namespace rt {

namespace {

/// Most separate damaged rectangles before they are merged into one.
constexpr std::size_t MAX_DAMAGE_RECTS = 8;

/// Rectangles whose pixels differ between `before` and `now`, when both list the same
/// objects in the same order; null otherwise.
std::optional<std::vector<Rect>> alignedDamage(std::span<const Drawn> before,
                                               std::span<const Drawn> now) {
    if (before.size() != now.size()) {
        return std::nullopt;
    }
    std::vector<Rect> rects;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const Drawn& old = before[i];
        const Drawn& entry = now[i];
        if (old.object != entry.object) {
            return std::nullopt;
        }
        if (old.digest != entry.digest || !(old.bounds == entry.bounds)) {
            rects.push_back(old.bounds);
            rects.push_back(entry.bounds);
        }
    }
    return rects;
}

}  // namespace

struct Compositor::State {
    Ref<BitmapData> frame = make<BitmapData>(0, 0, false);
    std::uint64_t drawnVersion = 0;
    bool full = true;
    Rect lastDamage;
    /// The survey of the frame drawn last, and the one being drawn.
    FrameSurvey last, now;
    LayerMap layers;
    /// Where this frame draws each kept layer from (kept between frames to save allocations).
    CachedLayers cached;
    KeptPixels kept;

    ~State() { dropLayers({}); }

    /// Keeps the pixels of the layers in `used` (drawing those that are new) and lets go of
    /// the rest; `cached` tells where each is drawn from.
    void updateLayers(std::span<const LayerUse> used) {
        dropLayers(used);
        cached.clear();
        for (const LayerUse& use : used) {
            Layer& layer = layers[use.object];
            if (!layer.pixels) {
                layer = {use.inner, use.toStage, drawLayer(use)};
            }
            // Whole-pixel moves only: the origin in the subtree's coordinates stays put.
            double x = use.rect.x - use.toStage.tx, y = use.rect.y - use.toStage.ty;
            layer.toStage = use.toStage;
            cached[use.object] = {layer.pixels, {x, y}};
        }
    }

    void dropLayers(std::span<const LayerUse> keep) {
        for (auto it = layers.begin(); it != layers.end();) {
            bool kept = std::any_of(keep.begin(), keep.end(), [&](const LayerUse& use) {
                return use.object == it->first && use.inner == it->second.inner;
            });
            if (kept) {
                ++it;
                continue;
            }
            cairo_surface_destroy(it->second.pixels);
            it = layers.erase(it);
        }
    }

    static cairo_surface_t* drawLayer(const LayerUse& use) {
        cairo_surface_t* pixels = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, int(use.rect.width), int(use.rect.height));
        cairo_t* cr = cairo_create(pixels);
        cairo_translate(cr, use.toStage.tx - use.rect.x, use.toStage.ty - use.rect.y);
        Painter(cr).paintContent(*use.object);
        cairo_destroy(cr);
        cairo_surface_flush(pixels);
        return pixels;
    }

    /// Rectangles whose pixels differ between the last frame and `now`.
    static std::vector<Rect> damage(std::span<const Drawn> drawn, std::span<const Drawn> now) {
        if (auto rects = alignedDamage(drawn, now)) {
            return *rects;
        }
        std::unordered_map<const DisplayObject*, std::size_t> before;
        before.reserve(drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            before.emplace(drawn[i].object, i);
        }
        std::vector<Rect> rects;
        std::vector<bool> kept(drawn.size(), false);
        std::size_t lastIndex = 0;
        bool first = true;
        for (const auto& entry : now) {
            auto it = before.find(entry.object);
            if (it == before.end()) {
                rects.push_back(entry.bounds);
                continue;
            }
            const Drawn& old = drawn[it->second];
            kept[it->second] = true;
            // An object now drawn before one it used to follow changed places in the order.
            bool reordered = !first && it->second < lastIndex;
            if (old.digest != entry.digest || !(old.bounds == entry.bounds) || reordered) {
                rects.push_back(old.bounds);
                rects.push_back(entry.bounds);
            }
            lastIndex = std::max(lastIndex, it->second);
            first = false;
        }
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (!kept[i]) {
                rects.push_back(drawn[i].bounds);
            }
        }
        return rects;
    }
};

namespace {

bool covered(const Rect& r, const std::vector<Rect>& rects) {
    return std::any_of(rects.begin(), rects.end(),
                       [&](const Rect& d) { return d.intersected(r) == r; });
}

/// Glyphs cut by a clip edge are placed slightly differently from whole ones, so damage never
/// cuts through text: a text field it touches is drawn again whole.
void growOverText(std::vector<Rect>& rects, std::span<const Drawn> drawn) {
    for (bool grown = true; grown;) {
        grown = false;
        Rect all;
        for (const Rect& r : rects) {
            all = all.united(r);
        }
        for (const auto& entry : drawn) {
            if (!entry.text || entry.bounds.intersected(all).isEmpty()) {
                continue;
            }
            bool touched = std::any_of(rects.begin(), rects.end(), [&](const Rect& d) {
                return !d.intersected(entry.bounds).isEmpty();
            });
            if (touched && !covered(entry.bounds, rects)) {
                rects.push_back(entry.bounds);
                grown = true;
            }
        }
    }
}

cairo_rectangle_int_t box(const Rect& r) {
    return {int(r.x), int(r.y), int(r.width), int(r.height)};
}

cairo_region_t* regionOf(const Rect& r) {
    cairo_rectangle_int_t b = box(r);
    return cairo_region_create_rectangle(&b);
}

bool touches(const cairo_region_t* region, const Rect& r) {
    cairo_rectangle_int_t b = box(r);
    return cairo_region_contains_rectangle(region, &b) != CAIRO_REGION_OVERLAP_OUT;
}

bool holds(const cairo_region_t* region, const Rect& r) {
    cairo_rectangle_int_t b = box(r);
    return cairo_region_contains_rectangle(region, &b) == CAIRO_REGION_OVERLAP_IN;
}

void paintBackground(cairo_t* cr, std::uint32_t rgb) {
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
}

/// Draws the stage within `area`, from `startAt` on when given, else over the background.
void paintPass(cairo_t* cr, const Stage& stage, const cairo_region_t* area,
               const DisplayObject* startAt, const CachedLayers& cached, const PaintHints& hints,
               KeptPixels& kept, std::uint32_t background) {
    int count = cairo_region_num_rectangles(area);
    if (count == 0) {
        return;
    }
    cairo_surface_t* surface = cairo_get_target(cr);
    PixelTarget target{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
                       cairo_image_surface_get_width(surface),
                       cairo_image_surface_get_height(surface),
                       cairo_image_surface_get_stride(surface) / 4,
                       area,
                       {}};
    cairo_save(cr);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t b;
        cairo_region_get_rectangle(area, i, &b);
        cairo_rectangle(cr, b.x, b.y, b.width, b.height);
        target.rects.push_back(b);
    }
    cairo_clip(cr);
    if (!startAt) {
        paintBackground(cr, background);
    }
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(area, &extents);
    Painter painter(cr);
    painter.setCachedLayers(&cached);
    painter.setStartAt(startAt);
    painter.setCulling(&hints, Rect{double(extents.x), double(extents.y), double(extents.width),
                                    double(extents.height)});
    painter.setPixelTarget(&target);
    painter.setKeptPixels(&kept);
    painter.paintContent(stage);
    cairo_restore(cr);
}

/// One pass of drawing: an area, and the object that covers it (nothing under it is drawn).
struct Pass {
    cairo_region_t* area;
    const DisplayObject* startAt;
};

/// Splits the damage into the parts covered by the largest opaque drawings, and the rest.
/// Text stays whole within one part, as above.
std::vector<Pass> planPasses(const std::vector<Rect>& rects, std::span<const Drawn> drawn) {
    cairo_region_t* remaining = cairo_region_create();
    for (const Rect& r : rects) {
        cairo_region_t* part = regionOf(r);
        cairo_region_union(remaining, part);
        cairo_region_destroy(part);
    }
    std::vector<const Drawn*> covers;
    for (const auto& entry : drawn) {
        if (!entry.cover.isEmpty() && touches(remaining, entry.cover)) {
            covers.push_back(&entry);
        }
    }
    std::stable_sort(covers.begin(), covers.end(), [](const Drawn* a, const Drawn* b) {
        return a->cover.width * a->cover.height > b->cover.width * b->cover.height;
    });
    constexpr std::size_t MAX_COVERS = 4;
    covers.resize(std::min(covers.size(), MAX_COVERS));
    // The topmost cover first: under it nothing is drawn, so it takes what it covers from the
    // larger ones below (a small opaque picture moving over an opaque backdrop).
    std::sort(covers.begin(), covers.end(), std::greater<>());
    std::vector<Pass> passes;
    for (const Drawn* cover : covers) {
        cairo_region_t* part = regionOf(cover->cover);
        cairo_region_intersect(part, remaining);
        for (bool cut = true; cut && !cairo_region_is_empty(part);) {
            cut = false;
            cairo_rectangle_int_t e;
            cairo_region_get_extents(part, &e);
            Rect extents{double(e.x), double(e.y), double(e.width), double(e.height)};
            // Cutting one text out may cut through another: repeat until each lies wholly
            // inside the part or outside it.
            for (const auto& entry : drawn) {
                if (!entry.text || entry.bounds.intersected(extents).isEmpty() ||
                    !touches(part, entry.bounds) || holds(part, entry.bounds)) {
                    continue;
                }
                cairo_region_t* text = regionOf(entry.bounds);
                cairo_region_subtract(part, text);
                cairo_region_destroy(text);
                cut = true;
            }
        }
        if (cairo_region_is_empty(part)) {
            cairo_region_destroy(part);
            continue;
        }
        cairo_region_subtract(remaining, part);
        passes.push_back({part, cover->object});
    }
    passes.push_back({remaining, nullptr});
    return passes;
}

}  // namespace

Compositor::Compositor() : state_(std::make_unique<State>()) {}

Compositor::~Compositor() = default;

bool Compositor::render(Stage& stage) {
    State& s = *state_;
    int width = std::max(stage.stageWidth(), 0), height = std::max(stage.stageHeight(), 0);
    if (s.frame->width() != width || s.frame->height() != height) {
        s.frame = make<BitmapData>(width, height, false, 0xFF000000 | background_);
        s.full = true;
    }
    if (!s.full && DisplayObject::sceneVersion() == s.drawnVersion) {
        return false;
    }
    s.drawnVersion = DisplayObject::sceneVersion();
    Rect stageRect = s.frame->rect();
    survey(stage, s.last.pass ? &s.last : nullptr, s.layers, s.now);
    std::swap(s.last, s.now);
    const FrameSurvey& now = s.last;
    std::span<const Drawn> before = s.now.drawn;
    s.updateLayers(now.layers);
    const CachedLayers& cached = s.cached;

    std::vector<Rect> rects;
    if (s.full) {
        rects.push_back(stageRect);
    } else {
        for (const Rect& r : State::damage(before, now.drawn)) {
            Rect clipped = r.intersected(stageRect);
            if (!clipped.isEmpty()) {
                rects.push_back(clipped);
            }
        }
    }
    growOverText(rects, now.drawn);
    s.full = false;
    if (rects.empty()) {
        return false;
    }
    Rect all;
    for (const Rect& r : rects) {
        all = all.united(r);
    }
    if (rects.size() > MAX_DAMAGE_RECTS) {
        rects = {all};
    }
    s.lastDamage = all;

    // The frame is shown by no display object, so it is drawn without announcing a change.
    auto* surface = s.frame->surface().cairoSurface();
    cairo_surface_flush(surface);
    cairo_t* cr = cairo_create(surface);
    if (std::all_of(rects.begin(), rects.end(), wholePixels)) {
        for (const Pass& pass : planPasses(rects, now.drawn)) {
            paintPass(cr, stage, pass.area, pass.startAt, cached, now, s.kept, background_);
            cairo_region_destroy(pass.area);
        }
    } else {
        for (const Rect& r : rects) {
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
        cairo_clip(cr);
        paintBackground(cr, background_);
        Painter painter(cr);
        painter.setCachedLayers(&cached);
        painter.setCulling(&now, all);
        painter.paintContent(stage);
    }
    cairo_destroy(cr);
    cairo_surface_mark_dirty(surface);
    s.kept.endFrame();
    return true;
}

const BitmapData& Compositor::frame() const {
    return *state_->frame;
}

Ref<BitmapData> Compositor::frameRef() const {
    return state_->frame;
}

Rect Compositor::lastDamage() const {
    return state_->lastDamage;
}

void Compositor::invalidate() {
    state_->full = true;
}

void Compositor::setBackground(std::uint32_t rgb) {
    background_ = rgb & 0xFFFFFF;
    invalidate();
}

}  // namespace rt
