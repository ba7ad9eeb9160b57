#pragma once
// A two-picture button that only shows its pressed state: the down picture fades in on a
// press and out on the release or when the pointer slides off. It runs no action of its own;
// callers listen to it.

#include "framework/Box.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Sprite.h"

class MenuButtonSprite : public rt::Sprite {
  public:
    static constexpr double FADE_SECONDS = 0.5;

    MenuButtonSprite(rt::Ref<rt::DisplayObject> upState, rt::Ref<rt::DisplayObject> downState);

    // Public so that callers may drive the looks without an event.
    void this_mouseDownHandler(rt::MouseEvent* event = nullptr);
    void this_mouseUpHandler(rt::MouseEvent* event = nullptr);
    void this_mouseOutHandler(rt::MouseEvent* event = nullptr);

  private:
    void onMouseDown(rt::MouseEvent& event) { this_mouseDownHandler(&event); }
    void onMouseUp(rt::MouseEvent& event) { this_mouseUpHandler(&event); }
    void onMouseOut(rt::MouseEvent& event) { this_mouseOutHandler(&event); }
    void stopListening();
    static void fade(rt::DisplayObject& picture, double to);

    rt::Ref<rt::DisplayObject> _upState;
    rt::Ref<rt::DisplayObject> _downState;
    rt::Ref<Box> _background;
};
