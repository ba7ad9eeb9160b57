#include "runtime/display/Bitmap.h"

namespace rt {

Bitmap::Bitmap(Ref<BitmapData> bitmapData, bool smoothing)
    : bitmapData_(std::move(bitmapData)), smoothing_(smoothing) {}

void Bitmap::setBitmapData(Ref<BitmapData> bitmapData) {
    if (bitmapData_ != bitmapData) {
        bitmapData_ = std::move(bitmapData);
        changed();
    }
}

void Bitmap::setSmoothing(bool on) {
    if (smoothing_ != on) {
        smoothing_ = on;
        changed();
    }
}

Rect Bitmap::contentBounds() const {
    return bitmapData_ ? bitmapData_->rect() : Rect{};
}

}  // namespace rt
