/*
 * Walks the stage in paint order and lists what each object draws, with a digest to tell whether
 * it changed. The walk calls enter for an object, then its own drawing, then its children, then
 * leave. A stack of Frames carries transform, clip and alpha down, and leave hands each Subtree up
 * to the parent. enter first looks for the object's record in the last survey and, if nothing
 * about it differs, copies its run of records and entries instead of walking it. leave and
 * keepStill may replace a subtree's drawing by one layer of kept pixels.
 */
#include "runtime/render/Survey.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "runtime/raster/Fonts.h"
#include "runtime/render/DisplayWalk.h"

namespace rt {

namespace {

// The order of the values counts: mixing one value and then another gives another digest than the
// reverse, so children that swap places change their parent's digest.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t mix(std::uint64_t h, double v) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof v);
    // The bit pattern is mixed, so the smallest change in a number shows. 0.0 and -0.0 give
    // different digests although they compare equal, which costs at most a needless redraw.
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
    // Example: x 2.3 with width 4 ends at 6.3, so the left edge becomes 2 - 1 = 1, the right edge
    // 7 + 1 = 8 and the width 7. An empty rectangle has returned above, or the added pixels would
    // give it an area.
    double l = std::floor(r.x) - 1, t = std::floor(r.y) - 1;
    return {l, t, std::ceil(r.right()) + 1 - l, std::ceil(r.bottom()) + 1 - t};
}

bool isTranslation(const Matrix& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
}

/// Whether `to` is `from` moved by whole pixels.
bool wholePixelShift(const Matrix& from, const Matrix& to) {
    // Only the difference has to be whole, not the positions: a move from 0.25 to 3.25 passes, one
    // from 0.25 to 3 does not. A scale or rotation on either side fails at once.
    return isTranslation(from) && isTranslation(to) &&
           to.tx - from.tx == std::round(to.tx - from.tx) &&
           to.ty - from.ty == std::round(to.ty - from.ty);
}

/// Whether a mask clips to exactly a rectangle of whole stage pixels.
bool wholePixelRectangleMask(const DisplayObject& mask) {
    auto box = mask.visible() ? maskRectangle(mask) : std::nullopt;
    Matrix toStage = mask.concatenatedMatrix();
    return box && isTranslation(toStage) && wholePixels(toStage.applyBounds(*box));
}

/// A drawing's version with those of the bitmaps it fills with.
std::uint64_t drawingVersion(const Graphics& graphics) {
    std::uint64_t h = graphics.version();
    // A bitmap used as a fill carries a version of its own, so new pixels in it must show here
    // even while the drawing's version stays the same.
    for (const auto& part : graphics.parts()) {
        if (part.fill && part.fill->bitmap) {
            h = mix(h, part.fill->bitmap->version());
        }
    }
    return h;
}

std::uint64_t bitmapVersion(const Bitmap& bitmap) {
    const BitmapData* data = bitmap.bitmapData();
    // The data's address goes in beside its version, so that exchanging one BitmapData for another
    // whose version happens to be equal still changes the digest.
    return mix(mix(data->version(), std::uint64_t(reinterpret_cast<std::uintptr_t>(data))),
               std::uint64_t(bitmap.smoothing()));
}

std::uint64_t textVersion(const TextField& field) {
    return mix(mix(field.version(), std::uint64_t(field.wantsTextInput())),
               std::uint64_t(Fonts::generation()));
}

/// Everything a mask's clip is made of: its drawing, where it is, what is shown of it.
std::uint64_t maskDigest(const DisplayObject& mask) {
    // A mask is placed by its full matrix to the stage, since it need not share ancestors with
    // what it clips. Its children are digested the same way further down, so a change deep inside
    // a mask shows too.
    std::uint64_t h = mix(std::uint64_t(mask.visible()), mask.concatenatedMatrix());
    if (mask.kind() == NodeKind::BITMAP) {
        const auto& bitmap = static_cast<const Bitmap&>(mask);
        h = mix(h, bitmap.bitmapData() ? bitmapVersion(bitmap) : 0);
    } else if (const Graphics* graphics = drawingOf(mask)) {
        h = mix(h, drawingVersion(*graphics));
    } else if (mask.kind() == NodeKind::TEXT) {
        h = mix(h, textVersion(static_cast<const TextField&>(mask)));
    }
    if (const auto* children = childrenOf(mask)) {
        for (const auto& child : *children) {
            h = mix(h, maskDigest(*child));
        }
    }
    return h;
}

std::uint64_t digestOf(const SurveyContext& c) {
    return mix(mix(mix(mix(std::uint64_t(c.plain), c.parentToStage), c.alpha), c.clip), c.context);
}

/// A mask's clip as it stands: its place on the stage and what it is made of.
std::uint64_t maskState(const DisplayObject& mask, const Rect& area) {
    return mix(maskDigest(mask), area);
}

/// The survey's steps of the shared walk. A subtree whose contents are as in the last frame
/// while it moved by whole pixels, and whose first drawing is an opaque bitmap holding all the
/// rest, is listed as one layer drawn from kept pixels (kept while its contents stay the same).
class Surveyor {
  public:
    Surveyor(const FrameSurvey* last, const LayerMap& kept, FrameSurvey& out)
        : last_(last), kept_(kept), out_(out) {}

    void run(const Stage& stage) {
        // The stage itself starts from this context: no transform above it, full alpha and the
        // stage's size as the clip.
        root_ = {
            {}, 1, Rect{0, 0, double(stage.stageWidth()), double(stage.stageHeight())}, 0, true};
        walkObject(stage, *this);
    }

    bool enter(const DisplayObject& object) {
        // This reference points into frames_, so it holds only until the push_back at the end,
        // which may move the stack's elements.
        const SurveyContext& in = frames_.empty() ? root_ : frames_.back().forChildren;
        const NodeRecord* before = recordBefore(object);
        if (before && takeOver(object, *before, in)) {
            return false;
        }
        Frame f;
        f.before = before;
        f.cursor = before ? index(*before) + 1 : 0;
        f.record = std::uint32_t(out_.records.size());
        NodeRecord& record = out_.records.push_back(NodeRecord{});
        record.object = &object;
        record.context = digestOf(in);
        record.plain = in.plain;
        record.drawnBegin = std::uint32_t(out_.drawn.size());
        record.layersBegin = std::uint32_t(out_.layers.size());
        object.drawSlot() = {out_.pass, f.record};

        f.local = object.matrix();
        f.toStage = in.parentToStage.after(f.local);
        f.area = in.clip;
        std::uint64_t context = in.context;
        // inner gathers the scroll rectangle, the object's own drawing and its children's digests,
        // but not the object's own matrix or alpha. It therefore stays the same while the object
        // merely moves, which is how a moved layer is recognised.
        f.inner = 0x5EED;
        if (const auto& scroll = object.scrollRect()) {
            f.area = f.area.intersected(f.toStage.applyBounds(*scroll));
            context = mix(context, *scroll);
            f.inner = mix(f.inner, *scroll);
        }
        if (const DisplayObject* mask = object.mask()) {
            record.masked = record.masksInside = true;
            Rect maskArea = mask->getBounds(nullptr);
            record.mask = maskState(*mask, maskArea);
            f.area = f.area.intersected(maskArea);
            context = mix(context, record.mask);
            f.result.cacheable = false;
        }
        f.context = context;
        f.alpha = in.alpha * std::min(object.alpha(), 1.0);
        f.plain = in.plain && object.alpha() >= 1 &&
                  (!object.mask() || wholePixelRectangleMask(*object.mask()));
        // With nothing shown, the children are still walked under an empty clip: they list no
        // entries, but their digests and extents still reach the parent. Passing Rect{} keeps
        // whatever numbers the empty area holds out of their context digests.
        bool shown = !f.area.isEmpty();
        // Group alpha of a container applies to what its children draw.
        f.forChildren = {f.toStage, f.alpha, shown ? f.area : Rect{},
                         object.alpha() < 1 ? mix(context, object.alpha()) : context, f.plain};
        // With group alpha or a scroll rectangle, a child's opaque bitmap may no longer show whole
        // and opaque, so it cannot serve as the base of this subtree.
        f.baseKept = object.alpha() >= 1 && !object.scrollRect();
        frames_.push_back(f);
        return true;
    }

    void leave(const DisplayObject& object) {
        Frame f = frames_.back();
        frames_.pop_back();
        Subtree& result = f.result;
        if (object.isContainer()) {
            if (const auto& scroll = object.scrollRect()) {
                result.extent = result.extent.intersected(f.toStage.applyBounds(*scroll));
            }
            // The extent must equal the base, or the kept rectangle would cut something off. With
            // a base of 100 by 50 at the origin, a child reaching to x = 101 widens the extent to
            // 101 and rules the layer out.
            if (object.parent() && !f.area.isEmpty() && out_.records[f.record].plain &&
                result.cacheable && result.opaqueBase && f.baseKept && isTranslation(f.toStage) &&
                result.extent == result.base) {
                considerLayer(object, f);
            }
        }
        // Here the object's own matrix and alpha join in, so its movement changes the parent's
        // inner digest though not its own.
        result.digest = mix(mix(f.inner, f.local), object.alpha());
        // Looked up again by index, because the records of the children may have made the list
        // grow and move in memory.
        NodeRecord& record = out_.records[f.record];
        record.end = std::uint32_t(out_.records.size());
        record.drawnEnd = std::uint32_t(out_.drawn.size());
        record.layersEnd = std::uint32_t(out_.layers.size());
        record.result = result;
        record.drawnArea = f.drawnArea;
        record.masksInside = record.masked || f.masksInside;
        addToParent(result, record);
    }

    void skipped(const DisplayObject& object) {
        Subtree result;
        // An object passed over still leaves a trace in the parent's digest, so showing or hiding
        // it later counts as a change of the parent's contents.
        result.digest = mix(mix(std::uint64_t(object.visible()), object.alpha()),
                            std::uint64_t(object.isMask()));
        result.cacheable = !object.isMask();
        addToParent(result, {});
    }

    void bitmap(const Bitmap& bitmap) {
        if (bitmap.bitmapData()) {
            ownDrawing(bitmap, bitmapVersion(bitmap), bitmap.bitmapData()->opaque());
        }
    }

    void drawing(const DisplayObject& object, const Graphics& graphics) {
        if (object.kind() == NodeKind::SPRITE && graphics.empty()) {
            return;
        }
        ownDrawing(object, drawingVersion(graphics), rectangleFill(graphics, true).has_value());
    }

    void text(const TextField& field) { ownDrawing(field, textVersion(field), false); }

  private:
    // One object that has been entered and not yet left. enter fills it from the parent's context,
    // ownDrawing and addToParent add to its result, and leave turns it into the final record.
    struct Frame {
        /// The object's record in the last survey, and where to look for its children's.
        const NodeRecord* before = nullptr;
        std::uint32_t cursor = 0;
        std::uint32_t record = 0;
        Matrix local, toStage;
        Rect area;
        std::uint64_t context = 0;
        double alpha = 1;
        bool plain = true;
        bool baseKept = false;
        SurveyContext forChildren;
        std::uint64_t inner = 0;
        Subtree result;
        /// What its record keeps of the subtree so far: see NodeRecord.
        Rect drawnArea;
        bool masksInside = false;
    };

    void addToParent(const Subtree& c, const NodeRecord& record) {
        if (frames_.empty()) {
            return;
        }
        Frame& parent = frames_.back();
        parent.drawnArea = parent.drawnArea.united(record.drawnArea);
        parent.masksInside = parent.masksInside || record.masksInside;
        parent.inner = mix(parent.inner, c.digest);
        Subtree& result = parent.result;
        // This comes before the early return because a child that draws nothing, such as a mask,
        // must still keep the subtree from being cached.
        result.cacheable = result.cacheable && c.cacheable;
        if (!c.draws) {
            return;
        }
        if (!result.draws) {
            // Only the first child that draws can supply the base, and only if the object drew
            // nothing itself. Later ones just widen the extent.
            result.opaqueBase = c.opaqueBase && parent.baseKept;
            result.base = c.base;
            result.draws = true;
        }
        result.extent = result.extent.united(c.extent);
    }

    std::uint32_t index(const NodeRecord& record) const {
        return std::uint32_t(&record - last_->records.data());
    }

    /// The record the last survey made of `object`, found among its parent's (children keep
    /// their order mostly, so the search starts after the last child found).
    const NodeRecord* recordBefore(const DisplayObject& object) {
        if (!last_ || last_->records.empty()) {
            return nullptr;
        }
        if (frames_.empty()) {
            return last_->records[0].object == &object ? &last_->records[0] : nullptr;
        }
        Frame& parent = frames_.back();
        if (!parent.before) {
            return nullptr;
        }
        const auto& records = last_->records;
        std::uint32_t first = index(*parent.before) + 1, end = parent.before->end;
        // The second pass starts again at the first child, for one that moved forward in the
        // order. Stepping by `end` jumps from sibling to sibling over their subtrees; a parent
        // recorded as a layer has no child records, so nothing is found and its children are
        // surveyed anew.
        for (std::uint32_t from : {parent.cursor, first}) {
            for (std::uint32_t i = from; i < end; i = records[i].end) {
                if (records[i].object == &object) {
                    parent.cursor = records[i].end;
                    return &records[i];
                }
            }
        }
        return nullptr;
    }

    /// Takes a subtree over from the last survey when nothing in it or about it changed.
    bool takeOver(const DisplayObject& object, const NodeRecord& before, const SurveyContext& in) {
        if (object.changeStamp() > last_->sceneVersion || before.context != digestOf(in)) {
            return false;
        }
        std::uint32_t first = index(before);
        if (before.masksInside) {
            for (std::uint32_t i = first; i < before.end; ++i) {
                const NodeRecord& r = last_->records[i];
                const DisplayObject* mask = r.masked ? r.object->mask() : nullptr;
                if (mask && r.mask != maskState(*mask, mask->getBounds(nullptr))) {
                    return false;
                }
            }
        }
        auto at = std::uint32_t(out_.records.size());
        // The distance the copied indices move. If the subtree began at record 10 and now lands at
        // 7, this wraps to 2^32 - 3, and adding it to an `end` of 15 gives 12.
        std::uint32_t records = at - first;
        std::uint32_t drawn = std::uint32_t(out_.drawn.size()) - before.drawnBegin;
        std::uint32_t layers = std::uint32_t(out_.layers.size()) - before.layersBegin;
        out_.records.append(last_->records, first, before.end);
        // Unsigned wrap-around shifts indices down as well as up.
        for (std::uint32_t i = at; i < out_.records.size(); ++i) {
            NodeRecord& r = out_.records[i];
            r.end += records;
            r.drawnBegin += drawn;
            r.drawnEnd += drawn;
            r.layersBegin += layers;
            r.layersEnd += layers;
            r.object->drawSlot() = {out_.pass, i};
        }
        out_.drawn.append(last_->drawn, before.drawnBegin, before.drawnEnd);
        out_.layers.append(last_->layers, before.layersBegin, before.layersEnd);
        keepStill(at);
        // No Frame was pushed for this object, so its result is handed to the parent here instead
        // of in leave.
        addToParent(before.result, before);
        return true;
    }

    /// A subtree that could be drawn from kept pixels and stays unchanged while things around
    /// it change is drawn from kept pixels too: what covers or crosses it then costs a copy.
    void keepStill(std::uint32_t at) {
        constexpr std::uint32_t STILL_SURVEYS = 2;
        NodeRecord& record = out_.records[at];
        // The first takeover counts 1 and returns, the second reaches 2 and makes the layer. A
        // subtree that already lists a layer, its own or one inside, is left as it is.
        if (++record.unchanged < STILL_SURVEYS || !record.layerCandidate || record.stillLayer ||
            record.layersBegin != record.layersEnd) {
            return;
        }
        // Unlike considerLayer, this leaves the entries in `drawn` with their digests, so the
        // change to kept pixels does not look like a change of content. Dropping the records below
        // loses no mask check, since a layer candidate has no masks inside.
        out_.layers.push_back({record.object, record.inner, record.toStage, record.result.base});
        record.layersEnd = std::uint32_t(out_.layers.size());
        record.stillLayer = true;
        // Nothing below it is painted or looked up while it stays: its records go.
        out_.records.truncate(at + 1);
        record.end = at + 1;
        // Its text now comes as copied pixels, which no clip edge changes.
        for (std::uint32_t i = record.drawnBegin; i < record.drawnEnd; ++i) {
            out_.drawn[i].text = false;
        }
    }

    void ownDrawing(const DisplayObject& object, std::uint64_t version, bool opaque) {
        Frame& f = frames_.back();
        f.inner = mix(f.inner, version);
        Rect exact = f.toStage.applyBounds(object.contentBounds());
        if (exact.isEmpty()) {
            return;
        }
        Subtree& result = f.result;
        // These fields are assigned, not united, so an object's own drawing has to come before its
        // children's. They are set even if the clip hides it all, so a subtree partly off the
        // stage is judged by its full extent.
        result.draws = true;
        result.extent = exact;
        result.opaqueBase = opaque && object.alpha() >= 1 && !object.scrollRect() &&
                            isTranslation(f.toStage) && wholePixels(exact);
        result.base = exact;
        Rect bounds = pixelBounds(exact).intersected(f.area.outward());
        if (bounds.isEmpty()) {
            return;
        }
        std::uint64_t digest = mix(mix(mix(mix(version, f.toStage), f.alpha), f.area), f.context);
        bool text = object.kind() == NodeKind::TEXT;
        // Rounded inward, so that a pixel the clip only partly covers is not claimed: a bitmap
        // from 0 to 100 clipped at 50.5 covers up to 50.
        Rect cover = result.opaqueBase && f.plain ? exact.intersected(f.area).inward() : Rect{};
        out_.drawn.push_back({&object, digest, bounds, text, cover});
        f.drawnArea = f.drawnArea.united(bounds);
    }

    void considerLayer(const DisplayObject& object, Frame& f) {
        NodeRecord& record = out_.records[f.record];
        record.layerCandidate = true;
        record.inner = f.inner;
        record.toStage = f.toStage;
        auto keptIt = kept_.find(&object);
        bool kept = keptIt != kept_.end() && keptIt->second.inner == f.inner &&
                    wholePixelShift(keptIt->second.toStage, f.toStage);
        const NodeRecord* seen = f.before && f.before->layerCandidate ? f.before : nullptr;
        // A layer starts when the same contents moved by whole pixels since the last survey. Once
        // its pixels are kept, the test above holds it as a layer even in frames where it rests.
        bool moved = seen && seen->inner == f.inner && !(seen->toStage == f.toStage) &&
                     wholePixelShift(seen->toStage, f.toStage);
        if (!kept && !moved) {
            return;
        }
        // The layer stands for everything its subtree listed.
        Rect rect = f.result.base;
        // Everything listed since enter belongs to this subtree and sits at the end of each list,
        // so cutting back to the starting sizes removes exactly that.
        out_.drawn.truncate(record.drawnBegin);
        out_.layers.truncate(record.layersBegin);
        out_.records.truncate(f.record + 1);
        out_.layers.push_back({&object, f.inner, f.toStage, rect});
        Rect bounds = rect.intersected(f.area.outward());
        f.drawnArea = bounds;
        f.masksInside = false;
        if (!bounds.isEmpty()) {
            out_.drawn.push_back({&object, mix(mix(mix(f.inner, f.toStage), f.area), f.context),
                                  bounds, false, bounds.inward()});
        }
    }

    const FrameSurvey* last_;
    const LayerMap& kept_;
    FrameSurvey& out_;
    SurveyContext root_;
    std::vector<Frame> frames_;
};

}  // namespace

bool wholePixels(const Rect& r) {
    return r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
           r.height == std::floor(r.height);
}

const NodeRecord* FrameSurvey::recordOf(const DisplayObject& object) const {
    const DrawSlot& slot = object.drawSlot();
    // All three tests are needed. Another survey may have written the slot since; and after a
    // layer cut the records back, a dropped child's slot still has this pass, while its index is
    // out of range or taken by a later object.
    if (slot.pass != pass || slot.index >= records.size() ||
        records[slot.index].object != &object) {
        return nullptr;
    }
    return &records[slot.index];
}

const Rect* FrameSurvey::drawnArea(const DisplayObject& object) const {
    const NodeRecord* record = recordOf(object);
    // Null means the survey holds no record of the object; an empty rectangle means it was
    // surveyed and drew nothing.
    return record ? &record->drawnArea : nullptr;
}

void survey(const Stage& stage, const FrameSurvey* last, const LayerMap& kept, FrameSurvey& out) {
    static std::uint64_t passes = 0;
    // `last` must be another object than `out`, whose lists are emptied before the walk reads the
    // old ones. Numbers start at 1, so a FrameSurvey not yet filled, with pass 0, matches no
    // survey.
    out.pass = ++passes;
    out.sceneVersion = DisplayObject::sceneVersion();
    out.drawn.clear();
    out.layers.clear();
    out.records.clear();
    // After a scene-wide change no record is taken over and every object is walked. Layers in
    // `kept` can still be used, as their inner digests are compared afresh.
    if (last && DisplayObject::sceneWideChange() > last->sceneVersion) {
        last = nullptr;
    }
    Surveyor(last, kept, out).run(stage);
}

}  // namespace rt
