// Bitmaps draw display objects through the painter. The build makes every program that links
// this layer keep this file (it asks the linker for the symbol below), so the painter is set
// before main whether or not the program names the painter itself.

#include <cairo.h>

#include "runtime/display/BitmapData.h"
#include "runtime/render/Painter.h"

extern "C" {
extern const int rt_bitmap_drawing;
const int rt_bitmap_drawing = 1;
}

namespace rt {

namespace {

void paintObject(void* context, const DisplayObject& source, bool smoothing) {
    Painter(static_cast<cairo_t*>(context), smoothing).paintContent(source);
}

const bool painterSet = (BitmapData::setObjectPainter(&paintObject), true);

}  // namespace

}  // namespace rt
