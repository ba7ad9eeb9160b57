#pragma once
// Draws the stage into a 32-bit ARGB frame of the stage's size. A frame in which nothing was
// changed is not drawn at all; otherwise only the damaged area (old and new bounds of what
// changed) is drawn again.

#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"

namespace rt {

class Compositor {
  public:
    Compositor();
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    /// Brings the frame up to date with the stage; returns whether it drew anything.
    bool render(Stage& stage);
    /// The frame as drawn last (opaque; the stage's background is `background`).
    const BitmapData& frame() const;
    Ref<BitmapData> frameRef() const;
    /// The area drawn by the last render() that drew, in stage pixels.
    Rect lastDamage() const;
    /// Makes the next render() draw the whole frame.
    void invalidate();

    std::uint32_t background() const { return background_; }
    void setBackground(std::uint32_t rgb);

  private:
    struct State;
    std::unique_ptr<State> state_;
    std::uint32_t background_ = 0xFFFFFF;
};

}  // namespace rt
