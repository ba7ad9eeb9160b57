#include "runtime/render/Compositor.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/raster/Fonts.h"
#include "runtime/render/Painter.h"

namespace rt {

namespace {

/// Most separate damaged rectangles before they are merged into one.
constexpr std::size_t MAX_DAMAGE_RECTS = 8;

/// What one object drew in a frame: where, and a digest of everything that decided its pixels;
/// `cover` is the whole pixels it paints fully opaque (empty when none).
struct Drawn {
    const DisplayObject* object = nullptr;
    std::uint64_t digest = 0;
    Rect bounds;
    bool text = false;
    Rect cover;
};

/// A subtree drawn from kept pixels this frame: `rect` is where, in stage pixels.
struct LayerUse {
    const DisplayObject* object = nullptr;
    std::uint64_t inner = 0;
    Matrix toStage;
    Rect rect;
};

/// A subtree's kept pixels and what they were drawn from.
struct Layer {
    std::uint64_t inner = 0;
    Matrix toStage;
    cairo_surface_t* pixels = nullptr;
};

/// A subtree as seen in the last frame, to tell one that only moved.
struct Seen {
    std::uint64_t inner = 0;
    Matrix toStage;
};

using SeenMap = std::unordered_map<const DisplayObject*, Seen>;
using LayerMap = std::unordered_map<const DisplayObject*, Layer>;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t mix(std::uint64_t h, double v) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    return mix(h, bits);
}

std::uint64_t mix(std::uint64_t h, const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
        h = mix(h, v);
    }
    return h;
}

std::uint64_t mix(std::uint64_t h, const Rect& r) {
    for (double v : {r.x, r.y, r.width, r.height}) {
        h = mix(h, v);
    }
    return h;
}

/// Whole pixels covering `r`, with a pixel more on each side for anti-aliased edges.
Rect pixelBounds(const Rect& r) {
    if (r.isEmpty()) {
        return {};
    }
    double l = std::floor(r.x) - 1, t = std::floor(r.y) - 1;
    return {l, t, std::ceil(r.right()) + 1 - l, std::ceil(r.bottom()) + 1 - t};
}

bool isTranslation(const Matrix& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
}

/// Whether `to` is `from` moved by whole pixels.
bool wholePixelShift(const Matrix& from, const Matrix& to) {
    return isTranslation(from) && isTranslation(to) &&
           to.tx - from.tx == std::round(to.tx - from.tx) &&
           to.ty - from.ty == std::round(to.ty - from.ty);
}

bool whole(const Rect& r) {
    return r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
           r.height == std::floor(r.height);
}

/// The whole pixels inside `r`.
Rect inward(const Rect& r) {
    if (r.isEmpty()) {
        return {};
    }
    double l = std::ceil(r.x), t = std::ceil(r.y);
    Rect in{l, t, std::floor(r.right()) - l, std::floor(r.bottom()) - t};
    return in.isEmpty() ? Rect{} : in;
}

/// The local rectangle a drawing's first part fills when that part is one axis-aligned
/// rectangle holding everything the drawing draws, filled solid when `solid`.
std::optional<Rect> rectangleFill(const Graphics& graphics, bool solid) {
    if (graphics.parts().empty()) {
        return std::nullopt;
    }
    const GraphicsPart& first = graphics.parts().front();
    if (!first.fill || first.line || first.path.size() != 5 ||
        (solid && (first.fill->kind != FillStyle::Kind::SOLID || first.fill->alpha < 1))) {
        return std::nullopt;
    }
    const auto& p = first.path;
    if (p[0].kind != PathOp::Kind::MOVE ||
        std::any_of(p.begin() + 1, p.end(),
                    [](const PathOp& op) { return op.kind != PathOp::Kind::LINE; })) {
        return std::nullopt;
    }
    double l = std::min(p[0].to.x, p[2].to.x), t = std::min(p[0].to.y, p[2].to.y);
    Rect box{l, t, std::abs(p[2].to.x - p[0].to.x), std::abs(p[2].to.y - p[0].to.y)};
    // The corners in turn, horizontal edge first (as drawRect gives them), back to the start.
    bool rectangle = p[1].to.y == p[0].to.y && p[1].to.x == p[2].to.x && p[3].to.x == p[0].to.x &&
                     p[3].to.y == p[2].to.y && p[4].to == p[0].to;
    if (!rectangle || box.isEmpty() || !(graphics.bounds() == box)) {
        return std::nullopt;
    }
    return box;
}

/// The drawing of a shape or sprite, if it has one.
const Graphics* drawingOf(const DisplayObject& object) {
    if (const auto* shape = object.asShape()) {
        return &shape->graphics();
    }
    if (const auto* sprite = object.asSprite()) {
        return &sprite->graphics();
    }
    return nullptr;
}

/// Whether a mask clips to exactly a rectangle of whole stage pixels.
bool wholePixelRectangleMask(const DisplayObject& mask) {
    const Graphics* graphics = drawingOf(mask);
    const auto* container = mask.asContainer();
    if (!graphics || (container && container->numChildren() > 0) || !mask.visible()) {
        return false;
    }
    auto box = rectangleFill(*graphics, false);
    Matrix toStage = mask.concatenatedMatrix();
    return box && isTranslation(toStage) && whole(toStage.applyBounds(*box));
}

/// What a subtree draws as far as keeping its pixels goes.
struct Subtree {
    /// Everything that decides its pixels, relative to its parent.
    std::uint64_t digest = 0;
    /// No masks inside (they may depend on what lies outside).
    bool cacheable = true;
    bool draws = false;
    /// All it draws in stage pixels, clips ignored.
    Rect extent;
    /// Whether its first drawing is an opaque bitmap on whole pixels at full alpha, and where.
    bool opaqueBase = false;
    Rect base;
};

/// A drawing's version with those of the bitmaps it fills with.
std::uint64_t drawingVersion(const Graphics& graphics) {
    std::uint64_t h = graphics.version();
    for (const auto& part : graphics.parts()) {
        if (part.fill && part.fill->bitmap) {
            h = mix(h, part.fill->bitmap->version());
        }
    }
    return h;
}

/// The version of an object's own drawing, when it draws anything itself.
std::optional<std::uint64_t> contentVersion(const DisplayObject& object) {
    if (const auto* bitmap = object.asBitmap()) {
        const BitmapData* data = bitmap->bitmapData();
        if (!data) {
            return std::nullopt;
        }
        return mix(mix(data->version(), std::uint64_t(reinterpret_cast<std::uintptr_t>(data))),
                   std::uint64_t(bitmap->smoothing()));
    }
    if (const auto* shape = object.asShape()) {
        return drawingVersion(shape->graphics());
    }
    if (const auto* sprite = object.asSprite()) {
        return sprite->graphics().empty() ? std::nullopt
                                          : std::optional(drawingVersion(sprite->graphics()));
    }
    if (const auto* field = object.asTextField()) {
        return mix(mix(field->version(), std::uint64_t(field->wantsTextInput())),
                   std::uint64_t(Fonts::generation()));
    }
    return std::nullopt;
}

/// Walks the tree as the painter does and lists what each object draws, in paint order. A
/// subtree whose contents are as in the last frame while it moved by whole pixels, and whose
/// first drawing is an opaque bitmap holding all the rest, is listed as one layer drawn from
/// kept pixels (kept for as long as its contents stay the same).
class Survey {
  public:
    Survey(std::vector<Drawn>& out, std::vector<LayerUse>& layers, const SeenMap& seen,
           SeenMap& nextSeen, const LayerMap& kept)
        : out_(out), layers_(layers), seen_(seen), nextSeen_(nextSeen), kept_(kept) {}

    /// `plain`: no group alpha or mask above, so opaque pixels drawn here show as they are.
    Subtree visit(const DisplayObject& object, const Matrix& parentToStage, double alpha,
                  const Rect& clip, std::uint64_t context, bool plain) {
        Subtree result;
        if (!object.visible() || object.alpha() <= 0 || object.isMask()) {
            result.digest = mix(mix(std::uint64_t(object.visible()), object.alpha()),
                                std::uint64_t(object.isMask()));
            result.cacheable = !object.isMask();
            return result;
        }
        std::size_t firstDrawn = out_.size(), firstLayer = layers_.size();
        Matrix local = object.matrix();
        Matrix toStage = parentToStage.after(local);
        Rect area = clip;
        std::uint64_t inner = 0x5EED;
        if (const auto& scroll = object.scrollRect()) {
            area = area.intersected(toStage.applyBounds(*scroll));
            context = mix(context, *scroll);
            inner = mix(inner, *scroll);
        }
        if (const DisplayObject* mask = object.mask()) {
            Rect maskArea = mask->getBounds(nullptr);
            area = area.intersected(maskArea);
            context = mix(mix(context, maskArea), maskDigest(*mask));
            result.cacheable = false;
        }
        bool shown = !area.isEmpty();
        alpha *= std::min(object.alpha(), 1.0);
        bool innerPlain = plain && object.alpha() >= 1 &&
                          (!object.mask() || wholePixelRectangleMask(*object.mask()));
        if (auto version = contentVersion(object)) {
            inner = mix(inner, *version);
            ownDrawing(object, toStage, alpha, area, context, innerPlain, *version, result);
        }
        const auto* container = object.asContainer();
        if (container) {
            // Group alpha of a container applies to what its children draw.
            std::uint64_t innerContext =
                object.alpha() < 1 ? mix(context, object.alpha()) : context;
            bool baseKept = object.alpha() >= 1 && !object.scrollRect();
            for (const auto& child : container->children()) {
                Subtree c =
                    visit(*child, toStage, alpha, shown ? area : Rect{}, innerContext, innerPlain);
                inner = mix(inner, c.digest);
                result.cacheable = result.cacheable && c.cacheable;
                if (!c.draws) {
                    continue;
                }
                if (!result.draws) {
                    result.opaqueBase = c.opaqueBase && baseKept;
                    result.base = c.base;
                    result.draws = true;
                }
                result.extent = result.extent.united(c.extent);
            }
            if (const auto& scroll = object.scrollRect()) {
                result.extent = result.extent.intersected(toStage.applyBounds(*scroll));
            }
        }
        if (container && object.parent() && shown && plain && result.cacheable &&
            result.opaqueBase && object.alpha() >= 1 && !object.scrollRect() &&
            isTranslation(toStage) && result.extent == result.base) {
            considerLayer(object, toStage, inner, result.base, area, context, firstDrawn,
                          firstLayer);
        }
        result.digest = mix(mix(inner, local), object.alpha());
        return result;
    }

  private:
    void ownDrawing(const DisplayObject& object, const Matrix& toStage, double alpha,
                    const Rect& area, std::uint64_t context, bool plain, std::uint64_t version,
                    Subtree& result) {
        Rect exact = toStage.applyBounds(object.contentBounds());
        if (exact.isEmpty()) {
            return;
        }
        result.draws = true;
        result.extent = exact;
        const auto* bitmap = object.asBitmap();
        const Graphics* drawing = drawingOf(object);
        bool opaque = bitmap ? bitmap->bitmapData()->opaque()
                             : drawing && rectangleFill(*drawing, true).has_value();
        result.opaqueBase = opaque && object.alpha() >= 1 && !object.scrollRect() &&
                            isTranslation(toStage) && whole(exact);
        result.base = exact;
        Rect bounds = pixelBounds(exact).intersected(area);
        if (bounds.isEmpty()) {
            return;
        }
        std::uint64_t digest = mix(mix(mix(mix(version, toStage), alpha), area), context);
        bool text = object.asTextField() != nullptr;
        Rect cover = result.opaqueBase && plain ? inward(exact.intersected(area)) : Rect{};
        out_.push_back({&object, digest, bounds, text, cover});
    }

    void considerLayer(const DisplayObject& object, const Matrix& toStage, std::uint64_t inner,
                       const Rect& rect, const Rect& area, std::uint64_t context,
                       std::size_t firstDrawn, std::size_t firstLayer) {
        nextSeen_[&object] = {inner, toStage};
        auto keptIt = kept_.find(&object);
        bool kept = keptIt != kept_.end() && keptIt->second.inner == inner &&
                    wholePixelShift(keptIt->second.toStage, toStage);
        auto seenIt = seen_.find(&object);
        bool moved = seenIt != seen_.end() && seenIt->second.inner == inner &&
                     !(seenIt->second.toStage == toStage) &&
                     wholePixelShift(seenIt->second.toStage, toStage);
        if (!kept && !moved) {
            return;
        }
        // The layer stands for everything its subtree listed.
        out_.resize(firstDrawn);
        layers_.resize(firstLayer);
        layers_.push_back({&object, inner, toStage, rect});
        Rect bounds = rect.intersected(area);
        if (!bounds.isEmpty()) {
            out_.push_back({&object, mix(mix(mix(inner, toStage), area), context), bounds, false,
                            inward(bounds)});
        }
    }

    static std::uint64_t maskDigest(const DisplayObject& mask) {
        std::uint64_t h = mix(contentVersion(mask).value_or(0), mask.concatenatedMatrix());
        if (const auto* container = mask.asContainer()) {
            for (const auto& child : container->children()) {
                h = mix(h, maskDigest(*child));
            }
        }
        return h;
    }

    std::vector<Drawn>& out_;
    std::vector<LayerUse>& layers_;
    const SeenMap& seen_;
    SeenMap& nextSeen_;
    const LayerMap& kept_;
};

}  // namespace

struct Compositor::State {
    Ref<BitmapData> frame = make<BitmapData>(0, 0, false);
    std::uint64_t drawnVersion = 0;
    bool full = true;
    Rect lastDamage;
    std::vector<Drawn> drawn;
    SeenMap seen;
    LayerMap layers;

    ~State() { dropLayers({}); }

    /// Keeps the pixels of the layers in `used` (drawing those that are new) and lets go of
    /// the rest; returns where each is drawn from.
    CachedLayers updateLayers(const std::vector<LayerUse>& used) {
        dropLayers(used);
        CachedLayers cached;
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
        return cached;
    }

    void dropLayers(const std::vector<LayerUse>& keep) {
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
    std::vector<Rect> damage(const std::vector<Drawn>& now) const {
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
void growOverText(std::vector<Rect>& rects, const std::vector<Drawn>& drawn) {
    for (bool grown = true; grown;) {
        grown = false;
        for (const auto& entry : drawn) {
            bool touched = std::any_of(rects.begin(), rects.end(), [&](const Rect& d) {
                return !d.intersected(entry.bounds).isEmpty();
            });
            if (entry.text && touched && !covered(entry.bounds, rects)) {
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

void paintBackground(cairo_t* cr, std::uint32_t rgb) {
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
}

/// Draws the stage within `area`, from `startAt` on when given, else over the background.
void paintPass(cairo_t* cr, const Stage& stage, const cairo_region_t* area,
               const DisplayObject* startAt, const CachedLayers& cached, std::uint32_t background) {
    int count = cairo_region_num_rectangles(area);
    if (count == 0) {
        return;
    }
    cairo_save(cr);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t b;
        cairo_region_get_rectangle(area, i, &b);
        cairo_rectangle(cr, b.x, b.y, b.width, b.height);
    }
    cairo_clip(cr);
    if (!startAt) {
        paintBackground(cr, background);
    }
    Painter painter(cr);
    painter.setCachedLayers(&cached);
    painter.setStartAt(startAt);
    painter.paintContent(stage);
    cairo_restore(cr);
}

/// One pass of drawing: an area, and the object that covers it (nothing under it is drawn).
struct Pass {
    cairo_region_t* area;
    const DisplayObject* startAt;
};

/// Splits the damage into the parts covered by opaque drawings, largest first, and the rest.
/// Text stays whole within one part, as above.
std::vector<Pass> planPasses(const std::vector<Rect>& rects, const std::vector<Drawn>& drawn) {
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
    std::vector<Pass> passes;
    for (const Drawn* cover : covers) {
        cairo_region_t* part = regionOf(cover->cover);
        cairo_region_intersect(part, remaining);
        for (bool cut = true; cut && !cairo_region_is_empty(part);) {
            cut = false;
            for (const auto& entry : drawn) {
                if (!entry.text || cover->cover.intersected(entry.bounds) == entry.bounds ||
                    !touches(part, entry.bounds)) {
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
    std::vector<Drawn> now;
    std::vector<LayerUse> used;
    SeenMap nextSeen;
    Survey(now, used, s.seen, nextSeen, s.layers).visit(stage, {}, 1, stageRect, 0, true);
    s.seen = std::move(nextSeen);
    CachedLayers cached = s.updateLayers(used);

    std::vector<Rect> rects;
    if (s.full) {
        rects.push_back(stageRect);
    } else {
        for (const Rect& r : s.damage(now)) {
            Rect clipped = r.intersected(stageRect);
            if (!clipped.isEmpty()) {
                rects.push_back(clipped);
            }
        }
    }
    growOverText(rects, now);
    s.drawn = std::move(now);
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
    auto* surface = static_cast<cairo_surface_t*>(s.frame->surface());
    cairo_surface_flush(surface);
    cairo_t* cr = cairo_create(surface);
    if (std::all_of(rects.begin(), rects.end(), whole)) {
        for (const Pass& pass : planPasses(rects, now)) {
            paintPass(cr, stage, pass.area, pass.startAt, cached, background_);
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
        painter.paintContent(stage);
    }
    cairo_destroy(cr);
    cairo_surface_mark_dirty(surface);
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
