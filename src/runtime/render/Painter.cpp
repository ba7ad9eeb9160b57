/*
 * Paints a display tree through cairo, writing straight into the target's pixels where the result
 * would be the same. The display walk calls `enter`, then the method for the object's kind, then
 * its children and `leave`; `enter` and `leave` keep the cairo state, the stack of clip boxes and
 * the group depth in step. Scaled bitmaps, text and vector drawings first try to go through pixels
 * of their own, and fall back to drawing directly when turned, mirrored or huge. A painter can
 * also start partway up the paint order, at `startAt_`, and can replace a subtree by a cached
 * layer.
 */
#include "runtime/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <tuple>

#include "runtime/raster/Fonts.h"
#include "runtime/raster/ImagePaint.h"
#include "runtime/raster/TextLayout.h"
#include "runtime/render/DisplayWalk.h"
#include "runtime/render/KeptPixels.h"

namespace rt {

namespace {

cairo_matrix_t toCairo(const Matrix& m) {
    // cairo orders its fields xx, yx, xy, yy, x0, y0, so b lands in yx and c in xy: x' = a*x + c*y
    // + tx.
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

void setRgb(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

void addPath(cairo_t* cr, const std::vector<PathOp>& path) {
    // cairo has no quadratic curve, so the previous end point is followed here to convert one.
    // Along one axis, a start of 0, control of 3 and end of 6 give cubic controls 2 and 4.
    Point pen;
    for (const auto& op : path) {
        switch (op.kind) {
            case PathOp::Kind::MOVE:
                cairo_move_to(cr, op.to.x, op.to.y);
                break;
            case PathOp::Kind::LINE:
                cairo_line_to(cr, op.to.x, op.to.y);
                break;
            case PathOp::Kind::CURVE: {
                // The cubic that traces the same quadratic curve.
                Point c = op.control;
                cairo_curve_to(cr, pen.x + 2.0 / 3 * (c.x - pen.x), pen.y + 2.0 / 3 * (c.y - pen.y),
                               op.to.x + 2.0 / 3 * (c.x - op.to.x),
                               op.to.y + 2.0 / 3 * (c.y - op.to.y), op.to.x, op.to.y);
                break;
            }
        }
        pen = op.to;
    }
}

cairo_extend_t extendOf(SpreadMethod spread) {
    switch (spread) {
        case SpreadMethod::REFLECT:
            return CAIRO_EXTEND_REFLECT;
        case SpreadMethod::REPEAT:
            return CAIRO_EXTEND_REPEAT;
        case SpreadMethod::PAD:
            break;
    }
    return CAIRO_EXTEND_PAD;
}

/// The pattern of a fill, or null when it draws nothing (a gradient box of no size).
cairo_pattern_t* fillPattern(const FillStyle& fill) {
    // The fill's matrix maps the pattern to the drawing, while cairo wants the way back, from
    // drawing to pattern; a matrix with no inverse makes the fill draw nothing. The caller owns
    // the returned pattern.
    cairo_matrix_t inverse = toCairo(fill.matrix);
    switch (fill.kind) {
        case FillStyle::Kind::SOLID: {
            std::uint32_t c = fill.color;
            return cairo_pattern_create_rgba((c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0,
                                             (c & 0xFF) / 255.0, fill.alpha);
        }
        case FillStyle::Kind::BITMAP: {
            if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
                return nullptr;
            }
            auto* surface = fill.bitmap->presentedSurface().cairoSurface();
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
            cairo_pattern_set_extend(pattern, fill.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(pattern,
                                     fill.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
            cairo_pattern_set_matrix(pattern, &inverse);
            return pattern;
        }
        case FillStyle::Kind::GRADIENT: {
            if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
                return nullptr;
            }
            // The colour ramp is laid out in a fixed local space, from -819.2 to 819.2 along x or
            // out to radius 819.2; the fill's matrix stretches it onto the drawing.
            cairo_pattern_t* pattern = fill.gradientType == GradientType::RADIAL
                                           ? cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2)
                                           : cairo_pattern_create_linear(-819.2, 0, 819.2, 0);
            for (const auto& stop : fill.stops) {
                std::uint32_t c = stop.color;
                cairo_pattern_add_color_stop_rgba(pattern, stop.ratio / 255,
                                                  (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0,
                                                  (c & 0xFF) / 255.0, stop.alpha);
            }
            cairo_pattern_set_extend(pattern, extendOf(fill.spread));
            cairo_pattern_set_matrix(pattern, &inverse);
            return pattern;
        }
    }
    return nullptr;
}

/// `s` over `d`, premultiplied, rounded and saturated as the drawing library does.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    // Two channels are handled per 32-bit word, each with 16 bits of room. Adding 0x80 and then
    // folding the high byte back in divides by 255 with rounding: channel 200 under a source alpha
    // of 127 is 200 * 128 = 25600, which becomes 100.
    std::uint32_t ia = 255 - (s >> 24);
    std::uint32_t rb = (d & 0x00FF00FF) * ia + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    std::uint32_t ag = ((d >> 8) & 0x00FF00FF) * ia + 0x00800080;
    ag = ((ag + ((ag >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    rb += s & 0x00FF00FF;
    // Saturates both channels without a branch. A sum of 300 is 0x12C: its carry turns 0x100 into
    // 0xFF, and the OR gives 255. With no carry the 0x100 is masked away and the sum stays.
    rb = (rb | (0x10000100 - ((rb >> 8) & 0x00FF00FF))) & 0x00FF00FF;
    ag += (s >> 8) & 0x00FF00FF;
    ag = (ag | (0x10000100 - ((ag >> 8) & 0x00FF00FF))) & 0x00FF00FF;
    return rb | ag << 8;
}

#if defined(__x86_64__)
/// `s` over `d` for the first pixels of a row, eight at a time; returns how many it blended.
__attribute__((target("avx2"))) int overEights(const std::uint32_t* s, std::uint32_t* d, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i full = _mm256_set1_epi16(0xFF);
    // Each pixel's alpha, once its channels are 16 bits wide, in all four of them.
    const __m256i spread =
        _mm256_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1, 6, -1, 6, -1,
                         6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    int i = 0;
    // Stops before a group that would read past the row, so the count returned is a multiple of
    // eight and the caller must blend the rest.
    for (; i + 8 <= n; i += 8) {
        __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        // Unpacking works within each 128-bit half, and so does the packing below, so the pixels
        // come back in their own order.
        __m256i srcLow = _mm256_unpacklo_epi8(src, zero), srcHigh = _mm256_unpackhi_epi8(src, zero);
        __m256i inverseLow = _mm256_sub_epi16(full, _mm256_shuffle_epi8(srcLow, spread));
        __m256i inverseHigh = _mm256_sub_epi16(full, _mm256_shuffle_epi8(srcHigh, spread));
        // The largest value, 255 * 255 + 128 = 65153, still fits an unsigned 16-bit channel, as
        // does the sum with its own high byte in the rounding step.
        __m256i low =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), inverseLow), half);
        __m256i high = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), inverseHigh), half);
        low = _mm256_srli_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), 8);
        high = _mm256_srli_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), 8);
        // The saturating byte add matches the clamping in `over`, so a pixel's colour does not
        // depend on which loop blended it.
        __m256i blended = _mm256_adds_epu8(_mm256_packus_epi16(low, high), src);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), blended);
    }
    return i;
}

// Not every x86-64 processor has these instructions, and `overEights` must not run where they are
// absent.
const bool HAS_AVX2 = __builtin_cpu_supports("avx2");
#endif

/// `s` over `d` for a row of `n` pixels, several at a time where the processor can.
void overRow(const std::uint32_t* s, std::uint32_t* d, int n) {
    // The loops share `i`, each going on where the wider one stopped: with AVX2, a row of 23
    // pixels is blended as 16, then 4, then 3.
    int i = 0;
#if defined(__x86_64__)
    if (HAS_AVX2) {
        i = overEights(s, d, n);
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi16(0xFF);
    for (; i + 4 <= n; i += 4) {
        __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // Spreads four alphas a0 to a3 over their channels: packing to 16 bits and doubling gives
        // a0 a0 a1 a1 and so on, and the 32-bit unpacks below double that again, to four copies
        // per pixel.
        __m128i alpha = _mm_srli_epi32(src, 24);
        alpha = _mm_packs_epi32(alpha, alpha);
        alpha = _mm_unpacklo_epi16(alpha, alpha);
        __m128i inverseLow = _mm_sub_epi16(full, _mm_unpacklo_epi32(alpha, alpha));
        __m128i inverseHigh = _mm_sub_epi16(full, _mm_unpackhi_epi32(alpha, alpha));
        // d * (255 - a) / 255, rounded as above, a channel in each 16 bits.
        __m128i low =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), inverseLow), half);
        __m128i high =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), inverseHigh), half);
        low = _mm_srli_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), 8);
        high = _mm_srli_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), 8);
        __m128i blended = _mm_adds_epu8(_mm_packus_epi16(low, high), src);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), blended);
    }
#endif
    for (; i < n; ++i) {
        d[i] = over(s[i], d[i]);
    }
}

/// The part of `r` inside the box at (x, y) of `width` by `height`.
cairo_rectangle_int_t intersect(const cairo_rectangle_int_t& r, int x, int y, int width,
                                int height) {
    // Without overlap the width or height is clamped to 0, so callers' loops over the result do
    // nothing.
    int l = std::max(r.x, x), t = std::max(r.y, y);
    int right = std::min(r.x + r.width, x + width), bottom = std::min(r.y + r.height, y + height);
    return {l, t, std::max(right - l, 0), std::max(bottom - t, 0)};
}

}  // namespace

/// The local rectangle a drawing's first part fills when that part is one axis-aligned
/// rectangle holding everything the drawing draws, filled solid when `solid`.
std::optional<Rect> rectangleFill(const Graphics& graphics, bool solid) {
    if (graphics.parts().empty()) {
        return std::nullopt;
    }
    const GraphicsPart& first = graphics.parts().front();
    // Five steps are a move and four lines. A first part with a line is refused, as is, for
    // `solid`, a fill that lets something show through.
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
    // Opposite corners give the box whichever way it was drawn: a path from (10, 10) by (60, 10),
    // (60, 40) and (10, 40) back to the start is the box at (10, 10), 50 by 30.
    double l = std::min(p[0].to.x, p[2].to.x), t = std::min(p[0].to.y, p[2].to.y);
    Rect box{l, t, std::abs(p[2].to.x - p[0].to.x), std::abs(p[2].to.y - p[0].to.y)};
    // The corners in turn, horizontal edge first (as drawRect gives them), back to the start.
    bool rectangle = p[1].to.y == p[0].to.y && p[1].to.x == p[2].to.x && p[3].to.x == p[0].to.x &&
                     p[3].to.y == p[2].to.y && p[4].to == p[0].to;
    // Comparing with the bounds of the whole drawing rules out later parts that reach outside the
    // rectangle; parts inside it are allowed.
    if (!rectangle || box.isEmpty() || !(graphics.bounds() == box)) {
        return std::nullopt;
    }
    return box;
}

std::optional<Rect> maskRectangle(const DisplayObject& mask) {
    const Graphics* graphics = drawingOf(mask);
    const auto* children = childrenOf(mask);
    // A mask that is neither shape nor sprite, or that has children, may cover more than one
    // rectangle. The empty answer makes `clipToBox` give up direct drawing under this mask, while
    // the clip path itself still applies.
    if (!graphics || (children && !children->empty())) {
        return std::nullopt;
    }
    return rectangleFill(*graphics, false);
}

Painter::Painter(cairo_t* cr, bool forceSmoothing) : cr_(cr), forceSmoothing_(forceSmoothing) {}

void Painter::paintContent(const DisplayObject& root) {
    // The root's own transform is not applied: the context's matrix on entry is taken as the
    // root's place. It is kept because masks are positioned from the root, not from the object
    // they clip.
    root_ = &root;
    cairo_get_matrix(cr_, &rootMatrix_);
    ownAlpha_ = 1;
    walkContent(root, *this);
}

bool Painter::clippedAway(const Rect& local) const {
    if (local.isEmpty()) {
        return true;
    }
    double x0, y0, x1, y1;
    // The extents are in the current local coordinates, as `local` is. They bound the clip, so
    // true is certain, while false may still mean that nothing shows.
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return local.intersected({x0, y0, x1 - x0, y1 - y0}).isEmpty();
}

bool Painter::beforeStart(const DisplayObject& object) {
    // Take children A, B (holding b1 and b2) and C, with the start at b2: A and b1 are skipped, B
    // is entered because it holds b2 but draws nothing of its own, b2 clears `startAt_`, and C is
    // painted as usual.
    if (!startAt_) {
        return false;
    }
    if (&object == startAt_) {
        startAt_ = nullptr;
        return false;
    }
    // Before the start in paint order, unless it holds the start.
    for (const DisplayObject* o = startAt_->parent(); o; o = o->parent()) {
        if (o == &object) {
            return false;
        }
    }
    return true;
}

bool Painter::culled(const DisplayObject& object) const {
    if (!hints_) {
        return false;
    }
    // Without a known drawn area the object is painted, since nothing shows that it lies outside.
    const Rect* area = hints_->drawnArea(object);
    return area && area->intersected(cullArea_).isEmpty();
}

bool Painter::fadedAsGroup(const DisplayObject& object) {
    // A bitmap blends its pixels directly; anything else is drawn whole, then faded.
    return object.alpha() < 1 && object.kind() != NodeKind::BITMAP;
}

bool Painter::clips(const DisplayObject& object) {
    // `enter` pushes and `leave` pops on this same answer, so the object's scroll rectangle, mask
    // and alpha must not change between the two. A group counts because it may be clipped to its
    // drawn area, and is not painted straight to the target.
    return object.scrollRect() || object.mask() || fadedAsGroup(object);
}

bool Painter::enter(const DisplayObject& object) {
    // Has to come before any state is changed: after false the walk does not call `leave`, so
    // nothing would undo it.
    if (beforeStart(object) || culled(object)) {
        return false;
    }
    groupDepth_ += fadedAsGroup(object);
    if (clips(object)) {
        // The outer box is saved before the scroll rectangle and mask below narrow it.
        outerClips_.emplace_back(clipBox_, boxed_);
    }
    cairo_save(cr_);
    cairo_matrix_t m = toCairo(object.matrix());
    cairo_transform(cr_, &m);
    // Applied after the object's transform, so the rectangle is in the object's own coordinates.
    if (const auto& scroll = object.scrollRect()) {
        cairo_rectangle(cr_, scroll->x, scroll->y, scroll->width, scroll->height);
        cairo_clip(cr_);
        clipToBox(*scroll);
    }
    if (object.mask()) {
        clipToMask(*object.mask());
    }
    bool group = fadedAsGroup(object);
    if (group) {
        // The clip has to be in place before the push, because the group takes its size from it.
        clipToDrawnArea(object);
        cairo_push_group(cr_);
    }
    // Content of a group is drawn at full strength and faded once in `leave`; fading here too
    // would apply the alpha twice. `leave` need not restore this value, because the walk draws an
    // object's own content before it enters the children.
    ownAlpha_ = group ? 1 : std::min(object.alpha(), 1.0);
    // The layer stands in for the object's content. Since false keeps the walk from calling
    // `leave`, it is called here, to fade the group and undo the clips and the saved state.
    if (paintCachedLayer(object, ownAlpha_)) {
        leave(object);
        return false;
    }
    return true;
}

void Painter::clipToDrawnArea(const DisplayObject& object) {
    // A group is as large as the clip: a small faded object under a large damaged area would
    // make a large group.
    const Rect* area = hints_ ? hints_->drawnArea(object) : nullptr;
    if (!area) {
        return;
    }
    Rect pixels = area->outward();
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // The drawn area is in device pixels, so its rectangle is added under the identity matrix. The
    // clip stays when the object's matrix is put back, until `leave` restores the context.
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, pixels.x, pixels.y, pixels.width, pixels.height);
    cairo_clip(cr_);
    cairo_set_matrix(cr_, &m);
}

void Painter::leave(const DisplayObject& object) {
    if (fadedAsGroup(object)) {
        // Popping the group comes before the restore, so the faded result is still painted under
        // the object's own scroll rectangle and mask.
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, object.alpha());
    }
    cairo_restore(cr_);
    if (clips(object)) {
        std::tie(clipBox_, boxed_) = outerClips_.back();
        outerClips_.pop_back();
    }
    groupDepth_ -= fadedAsGroup(object);
}

bool Painter::paintCachedLayer(const DisplayObject& object, double alpha) {
    if (!layers_) {
        return false;
    }
    auto it = layers_->find(&object);
    if (it == layers_->end()) {
        return false;
    }
    // The search begins at the parent because an object that is itself the start has already
    // cleared `startAt_` in `enter`.
    if (startAt_) {
        // The kept pixels hold the start and all above it in the subtree.
        const DisplayObject* o = startAt_->parent();
        while (o && o != &object) {
            o = o->parent();
        }
        if (!o) {
            return false;
        }
        // The start is now painted with the layer, so whatever the walk reaches next lies above it
        // and is painted normally.
        startAt_ = nullptr;
    }
    const CachedLayer& layer = it->second;
    cairo_save(cr_);
    cairo_translate(cr_, layer.origin.x, layer.origin.y);
    // The layer is taken as opaque, so where it can be laid directly its pixels replace those of
    // the target without blending.
    if (!paintDirect(layer.pixels, true, alpha)) {
        paintImage(cr_, layer.pixels, cairo_image_surface_get_width(layer.pixels),
                   cairo_image_surface_get_height(layer.pixels), false, alpha, true);
    }
    cairo_restore(cr_);
    return true;
}

void Painter::clipToBox(const std::optional<Rect>& local) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // A turned or non-rectangular clip cannot be described by a box. The flag is not raised again
    // here, so a plain rectangle nested in such a clip does not bring direct drawing back; `leave`
    // restores the outer state.
    if (!local || m.xy != 0 || m.yx != 0) {
        boxed_ = false;
        return;
    }
    double x0 = local->x, y0 = local->y, x1 = local->right(), y1 = local->bottom();
    cairo_user_to_device(cr_, &x0, &y0);
    cairo_user_to_device(cr_, &x1, &y1);
    // A negative scale swaps the corners: 0 to 10 at scale -2 and offset 100 maps to 100 and 80,
    // giving a box from 80 with width 20.
    Rect box{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    clipBox_ = clipBox_.intersected(box);
}

const std::vector<cairo_rectangle_int_t>* Painter::directRects(bool withEdges) {
    // Inside a group, drawing goes to the group's own surface, so writing to the target would
    // bypass the fade. The pointer returned below may lead to a member that the next call refills,
    // so it must be used before then.
    if (!target_ || groupDepth_ > 0) {
        return nullptr;
    }
    // Cleared before the early returns, so that `paintEdges` finds no strips left over from an
    // earlier clip.
    edgeRects_.clear();
    if (outerClips_.empty()) {
        return &target_->rects;
    }
    if (!boxed_) {
        return nullptr;
    }
    // Inside the clip's box, the pass's rectangles cut; a box that ends inside pixels leaves
    // its edge pixels, which are partly covered, to the drawing library.
    Rect in = clipBox_.inward(), out = clipBox_.outward();
    clipRects_.clear();
    auto cut = [&](std::vector<cairo_rectangle_int_t>& into, double x, double y, double w,
                   double h) {
        for (const auto& rect : target_->rects) {
            auto part = intersect(rect, int(x), int(y), int(w), int(h));
            if (part.width > 0 && part.height > 0) {
                into.push_back(part);
            }
        }
    };
    // A box without one whole pixel inside is all edge.
    if (in.isEmpty()) {
        cut(edgeRects_, out.x, out.y, out.width, out.height);
    } else {
        // For a box from x = 10.5 to 20.25, columns 11 to 20 are written directly and the strips
        // 10 to 11 and 20 to 21 go to cairo. The top and bottom strips take the full width and the
        // side strips only the inner height, so no corner is blended twice.
        cut(clipRects_, in.x, in.y, in.width, in.height);
        cut(edgeRects_, out.x, out.y, out.width, in.y - out.y);
        cut(edgeRects_, out.x, in.bottom(), out.width, out.bottom() - in.bottom());
        cut(edgeRects_, out.x, in.y, in.x - out.x, in.height);
        cut(edgeRects_, in.right(), in.y, out.right() - in.right(), in.height);
    }
    // A caller that does not paint edges has to draw the whole image through cairo instead.
    if (!edgeRects_.empty() && !withEdges) {
        return nullptr;
    }
    return &clipRects_;
}

void Painter::paintEdges(cairo_surface_t* image) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    int width = cairo_image_surface_get_width(image),
        height = cairo_image_surface_get_height(image);
    // One strip at a time: the drawing library works over the whole extent of its clip.
    for (const auto& rect : edgeRects_) {
        // Reads the image's place from the matrix as whole pixels, which holds because
        // `paintOwnPixels` sets it so.
        auto part = intersect(rect, int(m.x0), int(m.y0), width, height);
        if (part.width <= 0 || part.height <= 0) {
            continue;
        }
        cairo_save(cr_);
        // The strip is in device pixels, so it is clipped under the identity matrix; this narrows
        // the clip in force, whose partial coverage then shapes the edge.
        cairo_identity_matrix(cr_);
        cairo_rectangle(cr_, part.x, part.y, part.width, part.height);
        cairo_clip(cr_);
        cairo_set_matrix(cr_, &m);
        paintImage(cr_, image, width, height, false, 1);
        cairo_restore(cr_);
    }
}

bool Painter::paintDirect(cairo_surface_t* image, bool opaque, double alpha) {
    // Direct laying copies or blends pixels at full strength and needs 32 bits with alpha. After
    // false nothing has been drawn, and the caller has to paint the image itself.
    if (alpha < 1 || cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) {
        return false;
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Each image pixel must land exactly on one target pixel: an origin at 12 passes, one at 12.5
    // needs resampling and does not.
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != std::floor(m.x0) ||
        m.y0 != std::floor(m.y0)) {
        return false;
    }
    const auto* rects = directRects();
    if (!rects) {
        return false;
    }
    layDirect(image, opaque, *rects);
    return true;
}

Painter::Laid Painter::laid(cairo_surface_t* image) const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // The pixels are read behind cairo's back, so pending drawing has to reach memory first. The
    // stride is turned from bytes into pixels.
    cairo_surface_flush(image);
    return {reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image)),
            cairo_image_surface_get_stride(image) / 4,
            int(m.x0),
            int(m.y0),
            cairo_image_surface_get_width(image),
            cairo_image_surface_get_height(image)};
}

void Painter::layDirect(cairo_surface_t* image, bool opaque,
                        const std::vector<cairo_rectangle_int_t>& rects) {
    const auto [source, sourceStride, x, y, width, height] = laid(image);
    for (const auto& rect : rects) {
        // An image at x = 30, 50 wide, under a rectangle from 40 to 100 gives columns 40 to 80 of
        // the target, read from column 10 of the image.
        auto part = intersect(rect, x, y, width, height);
        for (int row = part.y; row < part.y + part.height; ++row) {
            const std::uint32_t* from = source + (row - y) * sourceStride + (part.x - x);
            std::uint32_t* to = target_->pixels + row * target_->stride + part.x;
            if (opaque) {
                std::memcpy(to, from, std::size_t(part.width) * 4);
                continue;
            }
            overRow(from, to, part.width);
        }
    }
}

void Painter::paintRuns(cairo_surface_t* image, const ShownRuns& shown,
                        const std::vector<cairo_rectangle_int_t>& rects) {
    const auto [source, sourceStride, x, y, width, height] = laid(image);
    for (const auto& rect : rects) {
        auto part = intersect(rect, x, y, width, height);
        int from = part.x - x, to = from + part.width;
        for (int row = part.y; row < part.y + part.height; ++row) {
            const std::uint32_t* in = source + (row - y) * sourceStride;
            // `out` stands at the image's column 0, so one column index serves both rows. That
            // column may lie left of the rectangle; only columns between `from` and `to` are
            // touched.
            std::uint32_t* out = target_->pixels + row * target_->stride + x;
            for (std::uint32_t i = shown.rows[row - y]; i < shown.rows[row - y + 1]; ++i) {
                const ShownRuns::Run& run = shown.runs[i];
                // Cuts the run to the rectangle: a run from 5 to 15 with `from` at 10 leaves
                // columns 10 to 15. Transparent pixels have no run, so the target keeps what lies
                // under them.
                int l = std::max(run.x, from), r = std::min(run.x + run.length, to);
                if (r <= l) {
                    continue;
                }
                if (run.opaque) {
                    std::memcpy(out + l, in + l, std::size_t(r - l) * 4);
                    continue;
                }
                overRow(in + l, out + l, r - l);
            }
        }
    }
}

void Painter::bitmap(const Bitmap& bitmap) {
    const BitmapData* data = bitmap.bitmapData();
    // While the start lies ahead, the object holds it and draws nothing of its own below it.
    if (startAt_ || !data || clippedAway(data->rect())) {
        return;
    }
    auto* image = data->presentedSurface().cairoSurface();
    // Scaled bitmaps try their own pixels first, unscaled ones a direct copy; what neither can do,
    // such as a turned bitmap, cairo paints under the current matrix.
    if (paintResampled(bitmap, image)) {
        return;
    }
    if (!paintDirect(image, data->opaque(), ownAlpha_)) {
        paintImage(cr_, image, data->width(), data->height(), bitmap.smoothing() || forceSmoothing_,
                   ownAlpha_, data->opaque());
    }
}

bool Painter::paintResampled(const Bitmap& bitmap, cairo_surface_t* image) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // At scale 1 there is nothing to resample and keeping a copy would gain nothing, so `bitmap`
    // goes on to try `paintDirect`.
    if (m.xx == 1 && m.yy == 1) {
        return false;
    }
    const BitmapData& data = *bitmap.bitmapData();
    int width = data.width(), height = data.height();
    bool smoothing = bitmap.smoothing() || forceSmoothing_;
    // The own pixels are drawn with alpha 1, and `ownAlpha_` is applied when they are laid on the
    // frame, so a fade does not make the kept pixels stale.
    return paintThroughOwnPixels(
        {0, 0, double(width), double(height)}, smoothing,
        [&](cairo_t* cr) { paintImage(cr, image, width, height, smoothing, 1); },
        [&](const Placement& placement) -> const Kept& {
            return kept_->image(image, data.version(), width, height, placement);
        });
}

bool Painter::paintThroughOwnPixels(const Rect& area, bool smoothing,
                                    const std::function<void(cairo_t*)>& draw,
                                    const std::function<const Kept&(const Placement&)>& keep) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    Placement placement;
    double left = 0, top = 0;
    // False leaves the target untouched, and the caller draws the object directly.
    if (!Placement::of(m, smoothing, placement, left, top) || !KeptPixels::fits(area, placement)) {
        return false;
    }
    // Both branches draw the same pixels; they differ in ownership. Kept ones belong to `kept_`
    // and are laid at once, before another request can replace them, while the others are
    // destroyed here.
    if (kept_) {
        paintOwnPixels(keep(placement), left, top);
        return true;
    }
    Kept own = drawOwnPixels(area, placement, draw);
    paintOwnPixels(own, left, top);
    cairo_surface_destroy(own.pixels);
    return true;
}

void Painter::paintOwnPixels(const Kept& kept, double left, double top) {
    cairo_save(cr_);
    // The scale is already in the pixels, so they are laid at scale 1 on whole pixels: an origin
    // in pixel 100 with an offset of -1 puts their left column at 99. The clip is not affected by
    // the new matrix.
    cairo_identity_matrix(cr_);
    cairo_translate(cr_, left + kept.offsetX, top + kept.offsetY);
    // Partial alpha cannot be written directly, so it goes through cairo, as do groups and clips
    // that are not boxes.
    const auto* rects = ownAlpha_ >= 1 ? directRects(true) : nullptr;
    if (rects) {
        // Runs exist from the second use on; before that each pixel is blended, with the same
        // result.
        if (kept.shownFound()) {
            paintRuns(kept.pixels, kept.shown, *rects);
        } else {
            layDirect(kept.pixels, false, *rects);
        }
        paintEdges(kept.pixels);
    } else {
        paintImage(cr_, kept.pixels, cairo_image_surface_get_width(kept.pixels),
                   cairo_image_surface_get_height(kept.pixels), false, ownAlpha_);
    }
    cairo_restore(cr_);
}

bool Painter::paintTextPixels(const TextField& field) {
    // Text being edited also shows a caret and selection, so that state is part of the key:
    // version 5 gives 20, or 22 while editing. The font generation is mixed into the high bits so
    // that a change of fonts draws the text anew.
    std::uint64_t version = field.version() * 4 + std::uint64_t(field.wantsTextInput()) * 2;
    version ^= std::uint64_t(Fonts::generation()) << 48;
    return paintDrawingPixels(field, field.contentBounds(), version,
                              [&](cairo_t* cr) { Painter(cr).paintText(field); });
}

bool Painter::paintDrawingPixels(const DisplayObject& owner, const Rect& area,
                                 std::uint64_t version, const std::function<void(cairo_t*)>& draw) {
    return paintThroughOwnPixels(area, false, draw, [&](const Placement& placement) -> const Kept& {
        return kept_->drawing(owner, version, area, placement, draw);
    });
}

void Painter::drawing(const DisplayObject& object, const Graphics& graphics) {
    // While the start lies ahead, the object is only an ancestor of it, and its own drawing
    // belongs below the start.
    if (!startAt_ && !paintGraphicsPixels(object, graphics)) {
        paintGraphics(graphics);
    }
}

bool Painter::paintGraphicsPixels(const DisplayObject& object, const Graphics& graphics) {
    Rect area = graphics.bounds();
    if (graphics.empty() || clippedAway(area)) {
        // True means that nothing is left to draw, which keeps `drawing` from trying again.
        return true;
    }
    // What its bitmap fills show is part of what it draws.
    std::uint64_t version = graphics.version();
    for (const auto& part : graphics.parts()) {
        if (part.fill && part.fill->bitmap) {
            // The bitmap's version catches changed pixels, and its address catches another bitmap
            // put in its place.
            version = version * 31 + part.fill->bitmap->version();
            version = version * 31 + std::uint64_t(std::uintptr_t(part.fill->bitmap.get()));
        }
    }
    return paintDrawingPixels(object, area, version,
                              [&](cairo_t* cr) { Painter(cr).paintGraphics(graphics); });
}

void Painter::text(const TextField& field) {
    if (startAt_ || clippedAway(field.contentBounds())) {
        return;
    }
    if (paintTextPixels(field)) {
        return;
    }
    auto box = wholeTextBox(field);
    if (!box) {
        paintText(field);
        return;
    }
    // Glyphs clipped by several rectangles are drawn differently from whole ones: text that
    // lies wholly inside the area drawn is clipped to its own pixels alone.
    cairo_save(cr_);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    cairo_identity_matrix(cr_);
    // Dropping the clip loses nothing: `wholeTextBox` gave a box only because no object's clip is
    // in force and the box lies wholly inside the area being drawn.
    cairo_reset_clip(cr_);
    cairo_rectangle(cr_, box->x, box->y, box->width, box->height);
    cairo_clip(cr_);
    cairo_set_matrix(cr_, &m);
    paintText(field);
    cairo_restore(cr_);
}

std::optional<cairo_rectangle_int_t> Painter::wholeTextBox(const TextField& field) const {
    // Under a scroll rectangle, mask or group the clip must stay, or text would show outside it.
    if (!target_ || !outerClips_.empty()) {
        return std::nullopt;
    }
    Rect local = field.contentBounds();
    // All four corners are mapped because this path also serves turned text, where any of them can
    // be the outermost.
    double l = HUGE_VAL, t = HUGE_VAL, r = -HUGE_VAL, b = -HUGE_VAL;
    for (Point corner : {Point{local.x, local.y}, Point{local.right(), local.y},
                         Point{local.x, local.bottom()}, Point{local.right(), local.bottom()}}) {
        cairo_user_to_device(cr_, &corner.x, &corner.y);
        l = std::min(l, corner.x);
        t = std::min(t, corner.y);
        r = std::max(r, corner.x);
        b = std::max(b, corner.y);
    }
    // The whole pixels it touches and one more on each side, as the damage counts them.
    int x0 = std::max(int(std::floor(l)) - 1, 0), y0 = std::max(int(std::floor(t)) - 1, 0);
    int x1 = std::min(int(std::ceil(r)) + 1, target_->width);
    int y1 = std::min(int(std::ceil(b)) + 1, target_->height);
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    cairo_rectangle_int_t box{x0, y0, x1 - x0, y1 - y0};
    // Partial overlap is not enough: text would then be painted over pixels that are not drawn
    // again in this pass.
    if (cairo_region_contains_rectangle(target_->area, &box) != CAIRO_REGION_OVERLAP_IN) {
        return std::nullopt;
    }
    return box;
}

void Painter::paintGraphics(const Graphics& graphics) {
    if (graphics.empty() || clippedAway(graphics.bounds())) {
        return;
    }
    cairo_save(cr_);
    // Under this rule a shape drawn inside another in the same part leaves a hole.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    for (const auto& part : graphics.parts()) {
        if (part.path.empty()) {
            continue;
        }
        cairo_new_path(cr_);
        addPath(cr_, part.path);
        // A part with a fill is not stroked, even if it carries a line as well.
        if (part.fill) {
            if (cairo_pattern_t* pattern = fillPattern(*part.fill)) {
                cairo_set_source(cr_, pattern);
                // The context holds its own reference to the source, so this one can go before the
                // fill.
                cairo_pattern_destroy(pattern);
                cairo_fill(cr_);
            }
        } else if (part.line) {
            double width = part.line->thickness;
            if (width <= 0) {
                // The thinnest line: one device pixel whatever the scale.
                double dx = 1, dy = 0;
                // Converts one device pixel to local units, so at scale 4 the line is 0.25 wide
                // and still one pixel on the frame.
                cairo_device_to_user_distance(cr_, &dx, &dy);
                width = std::hypot(dx, dy);
            }
            cairo_set_line_width(cr_, width);
            setRgb(cr_, part.line->color, part.line->alpha);
            cairo_stroke(cr_);
        }
    }
    // The path is not part of what cairo saves and restores, so one left by a fill that drew
    // nothing would leak into later drawing.
    cairo_new_path(cr_);
    cairo_restore(cr_);
}

void Painter::paintText(const TextField& field) {
    Rect box = field.contentBounds();
    cairo_save(cr_);
    if (field.background()) {
        cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
        setRgb(cr_, field.backgroundColor(), 1);
        cairo_fill(cr_);
    }
    // Set after the background so that selection, text and caret cannot run over the field's
    // edges.
    cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
    cairo_clip(cr_);
    const TextLayout& layout = field.layout();
    Point origin = field.textOrigin();
    double alignWidth = field.alignWidth();
    bool editing = field.wantsTextInput();
    int caret = field.caretIndex(), begin = field.selectionBeginIndex(),
        end = field.selectionEndIndex();
    // For a password field the indices go to the layout as they are, since the bytes of the real
    // text are not used for it.
    if (editing && !field.displayAsPassword()) {
        // Character indices to bytes of the shown text.
        const std::string& text = field.text();
        auto byteOf = [&](int index) {
            std::size_t i = 0;
            for (int n = 0; i < text.size(); ++i) {
                // Counts only bytes that begin a UTF-8 character: in "aéb" index 2 is byte 3, as é
                // takes two bytes. An index past the end gives the text's size.
                if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == index) {
                    break;
                }
            }
            return static_cast<int>(i);
        };
        caret = byteOf(caret);
        begin = byteOf(begin);
        end = byteOf(end);
    }
    // Painted before the layout, so that the glyphs lie over the highlight.
    if (editing && begin < end) {
        setRgb(cr_, 0x3399FF, 0.4);
        for (const Rect& r : layout.rangeRects(begin, end, alignWidth)) {
            cairo_rectangle(cr_, origin.x + r.x, origin.y + r.y, r.width, r.height);
        }
        cairo_fill(cr_);
    }
    layout.paint(cr_, origin, alignWidth);
    if (editing) {
        Rect c = layout.caretRect(caret, alignWidth);
        double w = 1, h = 0;
        cairo_device_to_user_distance(cr_, &w, &h);
        // `w` is one device pixel in local units. At scale 0.5 it is 2, keeping the caret one
        // pixel wide; at scale 2 it is 0.5 and is raised to one unit, or two pixels.
        cairo_rectangle(cr_, origin.x + c.x, origin.y + c.y, std::max(w, 1.0), c.height);
        // Takes the colour of the character before the caret, or of index 0 at the very start, and
        // black when the format has none. This needs the character index, not the byte offset in
        // `caret`.
        setRgb(cr_, field.getTextFormat(std::max(field.caretIndex() - 1, 0)).color.value_or(0), 1);
        cairo_fill(cr_);
    }
    cairo_reset_clip(cr_);
    cairo_restore(cr_);
    if (field.border()) {
        cairo_save(cr_);
        double w = 1, h = 0;
        cairo_device_to_user_distance(cr_, &w, &h);
        // The line is moved inward by half its width so that it stays inside the box: at scale 1
        // it is centred 0.5 in and covers exactly the outermost pixel.
        double half = std::hypot(w, h) / 2;
        cairo_rectangle(cr_, box.x + half, box.y + half, box.width - 2 * half,
                        box.height - 2 * half);
        cairo_set_line_width(cr_, 2 * half);
        setRgb(cr_, field.borderColor(), 1);
        cairo_stroke(cr_);
        cairo_restore(cr_);
    }
}

void Painter::clipToMask(const DisplayObject& mask) {
    cairo_matrix_t current;
    cairo_get_matrix(cr_, &current);
    Matrix rootToStage = root_ ? root_->concatenatedMatrix() : Matrix{};
    // The mask has its own place in the tree, so its matrix is taken to the stage and then back
    // into the root's space. Read from right to left: mask to stage, then stage to root.
    Matrix toRoot = rootToStage.inverted().after(mask.concatenatedMatrix());
    cairo_new_path(cr_);
    addMaskPath(mask, toRoot);
    // The box it clips to, in the mask's own place, as the clip path is.
    cairo_set_matrix(cr_, &rootMatrix_);
    cairo_matrix_t m = toCairo(toRoot);
    cairo_transform(cr_, &m);
    clipToBox(maskRectangle(mask));
    // The path's points were fixed in device space as they were added, so putting the object's
    // matrix back does not move them.
    cairo_set_matrix(cr_, &current);
    // Unlike the even-odd rule, this joins overlapping areas drawn the same way round instead of
    // cutting a hole. A mask that added nothing to the path hides the object entirely.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
}

void Painter::addMaskPath(const DisplayObject& object, const Matrix& toRoot) {
    // Masks are rectangles and boxes: their filled areas (or boxes) make one clip path.
    cairo_matrix_t m = toCairo(toRoot);
    // Set afresh for each object, because a sibling's subtree leaves its own matrix behind. Points
    // already added are not moved by it.
    cairo_set_matrix(cr_, &rootMatrix_);
    cairo_transform(cr_, &m);
    if (const Graphics* graphics = drawingOf(object)) {
        for (const auto& part : graphics->parts()) {
            // Lines do not count towards the mask, and neither does the colour or alpha of a fill.
            if (part.fill) {
                addPath(cr_, part.path);
            }
        }
    } else if (!object.isContainer()) {
        Rect box = object.contentBounds();
        if (!box.isEmpty()) {
            cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
        }
    }
    if (const auto* children = childrenOf(object)) {
        for (const auto& child : *children) {
            // Hidden children add nothing, but faded ones do, since only visibility is tested
            // here.
            if (child->visible()) {
                addMaskPath(*child, toRoot.after(child->matrix()));
            }
        }
    }
}

}  // namespace rt
