#pragma once
// Internal to the compositor: the survey of a frame lists what each object draws, in paint
// order, through the walk the painter uses. Subtrees in which nothing changed since the last
// survey, seen under the same transform, alpha and clip, are taken over from it unwalked.

#include <cairo.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/render/Painter.h"

namespace rt {

class Bitmap;
class Graphics;
class TextField;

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
using LayerMap = std::unordered_map<const DisplayObject*, Layer>;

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

/// What decides how a subtree is surveyed, besides the subtree itself.
struct SurveyContext {
    Matrix parentToStage;
    double alpha = 1;
    Rect clip;
    std::uint64_t context = 0;
    /// No group alpha or mask above, so opaque pixels drawn here show as they are.
    bool plain = true;

    bool operator==(const SurveyContext&) const = default;
};

/// What a survey learnt of one object that takes part in drawing.
struct NodeRecord {
    const DisplayObject* object = nullptr;
    /// One past the last record of its subtree (records are in paint order).
    std::uint32_t end = 0;
    std::uint32_t drawnBegin = 0, drawnEnd = 0;
    std::uint32_t layersBegin = 0, layersEnd = 0;
    SurveyContext context;
    Subtree result;
    /// The union of its subtree's entries' bounds: it draws nothing outside.
    Rect drawnArea;
    /// Its mask as it was (masks lie outside the subtree, so they are checked again).
    bool masked = false;
    bool masksInside = false;
    Rect maskArea;
    std::uint64_t maskDigest = 0;
    /// Whether it could be drawn from kept pixels, and what they would be drawn from.
    bool layerCandidate = false;
    std::uint64_t inner = 0;
    Matrix toStage;
    /// Surveys in a row that took it over unchanged; once it stays, its pixels are kept while
    /// its entries still stand for what it draws.
    std::uint32_t unchanged = 0;
    bool stillLayer = false;
};

/// One frame's survey.
struct FrameSurvey : PaintHints {
    /// Numbers every survey of every compositor, to tell whose records an object's slot holds.
    std::uint64_t pass = 0;
    /// The scene version surveyed.
    std::uint64_t sceneVersion = 0;
    std::vector<Drawn> drawn;
    std::vector<LayerUse> layers;
    std::vector<NodeRecord> records;

    const NodeRecord* recordOf(const DisplayObject& object) const;
    const Rect* drawnArea(const DisplayObject& object) const override;
};

/// Whether a rectangle lies on whole pixels.
bool wholePixels(const Rect& r);

/// Surveys `stage` into `out`, taking over what is unchanged from `last` (may be null), with
/// `kept` the layers whose pixels are kept.
void survey(const Stage& stage, const FrameSurvey* last, const LayerMap& kept, FrameSurvey& out);

}  // namespace rt
