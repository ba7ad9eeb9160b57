#pragma once
// A display object that shows a BitmapData at its natural size from its origin, optionally
// smoothed when its transform resamples it. Presses pass through to its parent.

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

class Bitmap : public DisplayObject {
  public:
    explicit Bitmap(Ref<BitmapData> bitmapData = nullptr, bool smoothing = false);
    ~Bitmap() override;

    BitmapData* bitmapData() const { return bitmapData_.get(); }
    const Ref<BitmapData>& bitmapDataRef() const { return bitmapData_; }
    void setBitmapData(Ref<BitmapData> bitmapData);

    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool on);

    Rect contentBounds() const override;

  private:
    Ref<BitmapData> bitmapData_;
    bool smoothing_;
};

}  // namespace rt
