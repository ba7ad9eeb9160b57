#pragma once
// Internal to the compositor: the survey of a frame lists what each object draws, in paint
// order, through the walk the painter uses. Subtrees in which nothing changed since the last
// survey (see DisplayObject::changeStamp), seen under the same transform, alpha and clip, are
// taken over from it unwalked; one on an opaque backdrop that stays so is drawn from kept
// pixels.

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "runtime/display/Stage.h"
#include "runtime/render/Painter.h"

namespace rt {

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
};

/// What a survey learnt of one object that takes part in drawing.
struct NodeRecord {
    const DisplayObject* object = nullptr;
    /// One past the last record of its subtree (records are in paint order).
    std::uint32_t end = 0;
    std::uint32_t drawnBegin = 0, drawnEnd = 0;
    std::uint32_t layersBegin = 0, layersEnd = 0;
    /// A digest of the SurveyContext it was surveyed under, and whether that was plain.
    std::uint64_t context = 0;
    bool plain = true;
    Subtree result;
    /// The union of its subtree's entries' bounds: it draws nothing outside.
    Rect drawnArea;
    /// Its mask as it was, where and what (masks lie outside the subtree: checked again).
    bool masked = false;
    bool masksInside = false;
    std::uint64_t mask = 0;
    /// Whether it could be drawn from kept pixels, and what they would be drawn from.
    bool layerCandidate = false;
    std::uint64_t inner = 0;
    Matrix toStage;
    /// Surveys in a row that took it over unchanged; once it stays, its pixels are kept while
    /// its entries still stand for what it draws.
    std::uint32_t unchanged = 0;
    bool stillLayer = false;
};

/// A list whose elements stay constructed when it is cleared, so that a run of them is copied
/// in one go (a vector constructs and copies large elements one at a time).
template <class T>
class Pile {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    const T* data() const { return items_.data(); }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }
    operator std::span<const T>() const { return {items_.data(), size_}; }

    T& push_back(const T& item) {
        reserve(size_ + 1);
        items_[size_] = item;
        return items_[size_++];
    }
    /// Appends `from[begin, end)`.
    void append(const Pile& from, std::size_t begin, std::size_t end) {
        reserve(size_ + (end - begin));
        if (end > begin) {
            std::memcpy(&items_[size_], &from.items_[begin], (end - begin) * sizeof(T));
        }
        size_ += end - begin;
    }
    void truncate(std::size_t n) { size_ = std::min(size_, n); }
    void clear() { size_ = 0; }

  private:
    void reserve(std::size_t n) {
        if (items_.size() < n) {
            items_.resize(std::max(n, items_.size() * 2));
        }
    }

    std::vector<T> items_;
    std::size_t size_ = 0;
};

/// One frame's survey.
struct FrameSurvey : PaintHints {
    /// Numbers every survey of every compositor, to tell whose records an object's slot holds.
    std::uint64_t pass = 0;
    /// The scene version surveyed.
    std::uint64_t sceneVersion = 0;
    Pile<Drawn> drawn;
    Pile<LayerUse> layers;
    Pile<NodeRecord> records;

    const NodeRecord* recordOf(const DisplayObject& object) const;
    const Rect* drawnArea(const DisplayObject& object) const override;
};

/// Whether a rectangle lies on whole pixels.
bool wholePixels(const Rect& r);

/// Surveys `stage` into `out`, taking over what is unchanged from `last` (may be null), with
/// `kept` the layers whose pixels are kept.
void survey(const Stage& stage, const FrameSurvey* last, const LayerMap& kept, FrameSurvey& out);

}  // namespace rt
