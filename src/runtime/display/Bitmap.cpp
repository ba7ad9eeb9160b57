/*
 * Shows a BitmapData and stays registered as its user for exactly as long as it holds it, so each
 * addUser() is paired with a removeUser(). Real changes of data or smoothing call changed().
 */
#include "runtime/display/Bitmap.h"

namespace rt {

Bitmap::Bitmap(Ref<BitmapData> bitmapData, bool smoothing)
    : DisplayObject(NodeKind::BITMAP), bitmapData_(std::move(bitmapData)), smoothing_(smoothing) {
    if (bitmapData_) {
        bitmapData_->addUser(this);
    }
}

Bitmap::~Bitmap() {
    if (bitmapData_) {
        bitmapData_->removeUser(this);
    }
}

void Bitmap::setBitmapData(Ref<BitmapData> bitmapData) {
    if (bitmapData_ != bitmapData) {
        if (bitmapData_) {
            // Must come before the move below, which gives up this bitmap's reference to the old
            // data.
            bitmapData_->removeUser(this);
        }
        bitmapData_ = std::move(bitmapData);
        if (bitmapData_) {
            bitmapData_->addUser(this);
        }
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
    // Without data the bounds are an empty rectangle.
    return bitmapData_ ? bitmapData_->rect() : Rect{};
}

}  // namespace rt
