#pragma once
// The one walk over the display tree that the painter and the compositor's survey share: it
// decides which objects take part in drawing, their order (children after their parent's own
// drawing, last child on top) and what each object draws itself, by its kind.
//
// A visitor provides:
//   bool enter(const DisplayObject&)   an object that takes part; false skips its content
//   void leave(const DisplayObject&)   after its content, when enter returned true
//   void skipped(const DisplayObject&) a child that takes no part (hidden, faded out, a mask)
//   void bitmap(const Bitmap&)
//   void drawing(const DisplayObject&, const Graphics&)  a shape's or sprite's vector drawing
//   void text(const TextField&)

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

namespace rt {

/// Whether an object is drawn at all: hidden and fully faded objects and masks are not.
inline bool takesPart(const DisplayObject& object) {
    return object.visible() && object.alpha() > 0 && !object.isMask();
}

/// The vector drawing of a shape or sprite, else null.
inline const Graphics* drawingOf(const DisplayObject& object) {
    switch (object.kind()) {
        case NodeKind::SHAPE:
            return &static_cast<const Shape&>(object).graphics();
        case NodeKind::SPRITE:
            return &static_cast<const Sprite&>(object).graphics();
        default:
            return nullptr;
    }
}

inline const std::vector<Ref<DisplayObject>>* childrenOf(const DisplayObject& object) {
    return object.isContainer() ? &static_cast<const DisplayObjectContainer&>(object).children()
                                : nullptr;
}

template <class Visitor>
void walkObject(const DisplayObject& object, Visitor& visitor);

/// What `object` draws itself, then its children, without the object's own transform.
template <class Visitor>
void walkContent(const DisplayObject& object, Visitor& visitor) {
    switch (object.kind()) {
        case NodeKind::BITMAP:
            visitor.bitmap(static_cast<const Bitmap&>(object));
            return;
        case NodeKind::SHAPE:
            visitor.drawing(object, static_cast<const Shape&>(object).graphics());
            return;
        case NodeKind::TEXT:
            visitor.text(static_cast<const TextField&>(object));
            return;
        case NodeKind::SPRITE:
            visitor.drawing(object, static_cast<const Sprite&>(object).graphics());
            break;
        case NodeKind::CONTAINER:
            break;
        case NodeKind::PLAIN:
            return;
    }
    for (const auto& child : static_cast<const DisplayObjectContainer&>(object).children()) {
        walkObject(*child, visitor);
    }
}

template <class Visitor>
void walkObject(const DisplayObject& object, Visitor& visitor) {
    if (!takesPart(object)) {
        visitor.skipped(object);
        return;
    }
    if (visitor.enter(object)) {
        walkContent(object, visitor);
        visitor.leave(object);
    }
}

}  // namespace rt
