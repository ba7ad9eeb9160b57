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
#include "runtime/render/Fonts.h"
#include "runtime/render/Painter.h"

namespace rt {

namespace {

/// Most separate damaged rectangles before they are merged into one.
constexpr std::size_t MAX_DAMAGE_RECTS = 8;

/// What one object drew in a frame: where, and a digest of everything that decided its pixels.
struct Drawn {
    const DisplayObject* object = nullptr;
    std::uint64_t digest = 0;
    Rect bounds;
    bool text = false;
};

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
    if (const auto* bitmap = dynamic_cast<const Bitmap*>(&object)) {
        const BitmapData* data = bitmap->bitmapData();
        if (!data) {
            return std::nullopt;
        }
        return mix(mix(data->version(), std::uint64_t(reinterpret_cast<std::uintptr_t>(data))),
                   std::uint64_t(bitmap->smoothing()));
    }
    if (const auto* shape = dynamic_cast<const Shape*>(&object)) {
        return drawingVersion(shape->graphics());
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(&object)) {
        return sprite->graphics().empty() ? std::nullopt
                                          : std::optional(drawingVersion(sprite->graphics()));
    }
    if (const auto* field = dynamic_cast<const TextField*>(&object)) {
        return mix(mix(field->version(), std::uint64_t(field->wantsTextInput())),
                   std::uint64_t(Fonts::generation()));
    }
    return std::nullopt;
}

/// Walks the tree as the painter does and lists what each object draws, in paint order.
class Survey {
  public:
    explicit Survey(std::vector<Drawn>& out) : out_(out) {}

    void visit(const DisplayObject& object, const Matrix& parentToStage, double alpha,
               const Rect& clip, std::uint64_t context) {
        if (!object.visible() || object.alpha() <= 0 || object.isMask()) {
            return;
        }
        Matrix toStage = parentToStage.after(object.matrix());
        Rect area = clip;
        if (const auto& scroll = object.scrollRect()) {
            area = area.intersected(toStage.applyBounds(*scroll));
            context = mix(context, *scroll);
        }
        if (const DisplayObject* mask = object.mask()) {
            Rect maskArea = mask->getBounds(nullptr);
            area = area.intersected(maskArea);
            context = mix(mix(context, maskArea), maskDigest(*mask));
        }
        if (area.isEmpty()) {
            return;
        }
        alpha *= std::min(object.alpha(), 1.0);
        if (auto version = contentVersion(object)) {
            Rect bounds =
                pixelBounds(toStage.applyBounds(object.contentBounds())).intersected(area);
            if (!bounds.isEmpty()) {
                std::uint64_t digest = mix(mix(mix(mix(*version, toStage), alpha), area), context);
                bool text = dynamic_cast<const TextField*>(&object) != nullptr;
                out_.push_back({&object, digest, bounds, text});
            }
        }
        if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
            // Group alpha of a container applies to what its children draw.
            std::uint64_t inner = object.alpha() < 1 ? mix(context, object.alpha()) : context;
            for (const auto& child : container->children()) {
                visit(*child, toStage, alpha, area, inner);
            }
        }
    }

  private:
    static std::uint64_t maskDigest(const DisplayObject& mask) {
        std::uint64_t h = mix(contentVersion(mask).value_or(0), mask.concatenatedMatrix());
        if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&mask)) {
            for (const auto& child : container->children()) {
                h = mix(h, maskDigest(*child));
            }
        }
        return h;
    }

    std::vector<Drawn>& out_;
};

}  // namespace

struct Compositor::State {
    Ref<BitmapData> frame = make<BitmapData>(0, 0, false);
    std::uint64_t drawnVersion = 0;
    bool full = true;
    Rect lastDamage;
    std::vector<Drawn> drawn;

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
    Survey(now).visit(stage, {}, 1, stageRect, 0);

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
    for (const Rect& r : rects) {
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
    cairo_set_source_rgb(cr, (background_ >> 16 & 0xFF) / 255.0, (background_ >> 8 & 0xFF) / 255.0,
                         (background_ & 0xFF) / 255.0);
    cairo_paint(cr);
    Painter(cr).paintContent(stage);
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
