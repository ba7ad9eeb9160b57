#pragma once
// The real window: opens an SDL2 window (portrait 360 by 640 on a desktop unless told
// otherwise, full screen on phones), runs the frame loop on the wall clock, presents what
// changed in the compositor's frame through the window's own surface, and turns the platform's
// input and application notices into the runtime's: one pointer in stage pixels, keys (Escape and
// the Android back key as KeyboardEvent::BACK), text input while an input field has focus, activate
// and deactivate.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/host/FrameLoop.h"
#include "runtime/render/Compositor.h"

struct SDL_Window;

namespace rt {

struct SdlHostOptions {
    int width = 360;
    int height = 640;
    bool fullScreen = false;  // phones always run full screen
    std::string title = "Zulmo Quiz";
    /// The clock runs this many times faster than the wall clock (tests against a faster server).
    int timeScale = 1;
    /// Milliseconds since SDL started, as SDL_GetTicks64 counts them (tests stand in their own).
    std::function<std::uint64_t()> ticks;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

class SdlHost {
  public:
    /// Opens the window; throws std::runtime_error with SDL's message when it cannot.
    explicit SdlHost(SdlHostOptions options = {}, Clock& clock = Clock::main());
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    Stage& stage() const { return loop_.stage(); }
    Ref<Stage> stageRef() const { return Ref<Stage>(&loop_.stage()); }
    FrameLoop& loop() { return loop_; }
    Compositor& compositor() { return compositor_; }

    /// Runs frames at the display's pace while anything moves, else sleeps until input, a
    /// socket, or the next timer; ends when an exit is requested or the window closes and
    /// returns the exit status.
    int run();
    /// One frame: input, clock, events, drawing, presenting. False once the run should end.
    bool runFrame();
    /// Ends the run after the current frame.
    void quit() { quit_ = true; }

    /// "WxH" as in --size 360x640; nothing for anything else.
    static std::optional<ScreenSize> parseSize(const std::string& text);
    /// The platform's name as SDL reports it ("Linux", "Android", ...).
    static std::string osDescription();
    /// The pixel size of the display the window is on.
    ScreenSize screenResolution() const;
    /// The area of the window the last frame copied and updated (empty when it showed nothing
    /// new): the frame's damage, or all of it when the window's surface was new or invalidated.
    Rect lastPresent() const { return presented_; }
    /// The SDL window, for what SDL offers beyond this host.
    SDL_Window* window() const;

  private:
    struct Sdl;
    struct Waker;
    bool moving() const;
    void waitForWork();
    void pollEvents();
    void present();
    void syncTextInput();
    /// The clock time the wall clock stands at.
    Millis wallTime() const;
    /// The clock time of an SDL event's timestamp.
    Millis eventTime(std::uint32_t timestamp) const;

    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<Waker> waker_;
    FrameLoop loop_;
    Compositor compositor_;
    bool quit_ = false;
    int timeScale_ = 1;
    std::function<std::uint64_t()> ticks_;
    Rect presented_;
};

}  // namespace rt
