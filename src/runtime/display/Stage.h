#pragma once
// The root of the display tree: its size in pixels, keyboard focus, frame and render events,
// and the entry points through which a host feeds pointer, key and text input.

#include <vector>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/InputEvents.h"

namespace rt {

class Stage : public DisplayObjectContainer {
  public:
    Stage(int width, int height);
    ~Stage() override;

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    /// Changes the size and sends "resize".
    void resize(int width, int height);

    DisplayObject* focus() const { return focus_.get(); }
    /// Moves keyboard focus, sending "focusOut" to the old and "focusIn" to the new object.
    void setFocus(DisplayObject* object);

    /// Asks for a "render" event just before the next frame is drawn.
    void invalidate() { renderRequested_ = true; }

    /// Runs one frame's events: "enterFrame" to every listener (on the stage or not), then
    /// "render" to listeners on the stage when it was requested.
    void runFrameEvents();

    // Input from the host, in stage pixels, stamped with the clock time it happened at.
    void pointerDown(double x, double y, Millis time = Clock::main().now());
    void pointerMove(double x, double y, Millis time = Clock::main().now());
    void pointerUp(double x, double y, Millis time = Clock::main().now());
    /// Returns false when a listener prevented the key's default action.
    bool keyDown(std::uint32_t keyCode, bool ctrl = false);
    void keyUp(std::uint32_t keyCode);
    void textInput(const std::string& utf8);

    bool pointerIsDown() const { return pointerDown_; }

    /// The object a pointer event at this stage point goes to (the stage when nothing else).
    DisplayObject* pointerTarget(double x, double y);

    /// Whether the next frame has events to send: "enterFrame" listeners, or a requested render.
    bool wantsFrames() const;

    /// Frame listeners register here whether or not they are on a stage.
    static void addFrameListener(DisplayObject* object, bool render);
    static void removeFrameListener(DisplayObject* object, bool render);

  private:
    void sendPointer(const std::string& type, DisplayObject* target, double x, double y,
                     Millis time);
    void updateOver(DisplayObject* target, double x, double y, Millis time);
    static void detach(DisplayObject* object);

    int width_;
    int height_;
    WeakRef<DisplayObject> focus_;
    WeakRef<DisplayObject> over_;
    WeakRef<DisplayObject> pressed_;
    bool pointerDown_ = false;
    bool renderRequested_ = false;
};

}  // namespace rt
