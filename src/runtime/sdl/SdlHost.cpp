#include "runtime/sdl/SdlHost.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "runtime/core/NativeApplication.h"
#include "runtime/core/Tween.h"
#include "runtime/display/TextField.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/NetLoop.h"

namespace rt {

namespace {

// Integer division makes this 16, a little under a sixtieth of a second.
constexpr Millis FRAME_MS = 1000 / 60;
/// Longest sleep when nothing is due: a safety net, not a pace.
constexpr Millis IDLE_MS = 1000;

bool onPhone() {
    std::string platform = SDL_GetPlatform();
    return platform == "Android" || platform == "iOS";
}

// Returns 0 for a key without a mapping, and pollEvents then drops the event. SDL's letter symbols
// are the lower-case ones whatever Shift does, so SDLK_c gives A + 2 either way.
std::uint32_t keyCodeOf(const SDL_Keysym& key) {
    SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        return KeyboardEvent::A + std::uint32_t(sym - SDLK_a);
    }
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        return '0' + std::uint32_t(sym - SDLK_0);
    }
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyboardEvent::BACK;
        case SDLK_BACKSPACE:
            return KeyboardEvent::BACKSPACE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyboardEvent::ENTER;
        case SDLK_DELETE:
            return KeyboardEvent::DELETE;
        case SDLK_LEFT:
            return KeyboardEvent::LEFT;
        case SDLK_RIGHT:
            return KeyboardEvent::RIGHT;
        case SDLK_HOME:
            return KeyboardEvent::HOME;
        case SDLK_END:
            return KeyboardEvent::END;
        case SDLK_SPACE:
            return ' ';
        case SDLK_TAB:
            return '\t';
        default:
            return 0;
    }
}

/// The whole pixels `area` touches.
SDL_Rect pixelRect(const Rect& area) {
    const Rect whole = area.outward();
    return {int(whole.x), int(whole.y), int(whole.width), int(whole.height)};
}

/// Copies `rect` of the frame (32-bit ARGB) into the same place of `surface`, converting only
/// where the surface's pixels are laid out otherwise. False when the surface cannot be written.
bool copyToSurface(const BitmapData& frame, const SDL_Rect& rect, SDL_Surface& surface) {
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
        return false;
    }
    const int stride = frame.stride();
    const auto* from = static_cast<const Uint8*>(frame.pixels()) + std::ptrdiff_t(rect.y) * stride +
                       std::ptrdiff_t(rect.x) * 4;
    auto* to = static_cast<Uint8*>(surface.pixels) + std::ptrdiff_t(rect.y) * surface.pitch +
               std::ptrdiff_t(rect.x) * surface.format->BytesPerPixel;
    const Uint32 format = surface.format->format;
    bool copied = true;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_XRGB8888) {
        for (int row = 0; row < rect.h; ++row) {
            std::memcpy(to + std::ptrdiff_t(row) * surface.pitch,
                        from + std::ptrdiff_t(row) * stride, std::size_t(rect.w) * 4);
        }
    } else {
        copied = SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_ARGB8888, from, stride, format,
                                   to, surface.pitch) == 0;
    }
    if (SDL_MUSTLOCK(&surface)) {
        SDL_UnlockSurface(&surface);
    }
    return copied;
}

}  // namespace

struct SdlHost::Sdl {
    SDL_Window* window = nullptr;
    int width = 0;  // of the window when it opened
    int height = 0;
    /// The window's surface must be copied whole: it is new, or was shown, exposed, resized
    /// or lost since the last present.
    bool stale = true;
    SDL_Surface* surface = nullptr;  // the window's, as last presented
    bool textInput = false;
    bool keepAwake = false;
    // The finger acting as the pointer, empty while none does.
    std::optional<SDL_FingerID> finger;
    // Tick count and game time at the start; wallTime() measures from this pair.
    Uint64 startTicks = 0;
    Millis startTime = 0;

    ~Sdl() {
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    static std::unique_ptr<Sdl> open(const SdlHostOptions& options) {
        // One pointer: touches are taken as fingers, never also as mouse events.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
        }
        // X11 shows the window's surface through shared-memory images, updating only the
        // rectangles asked; left to itself SDL streams the surface through an OpenGL texture,
        // which on a machine without a GPU is software OpenGL copying the whole window.
        if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        auto sdl = std::make_unique<Sdl>();
        Uint32 flags = SDL_WINDOW_SHOWN;
        if (options.fullScreen || onPhone()) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        sdl->window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (!sdl->window) {
            throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
        }
        if (!SDL_GetWindowSurface(sdl->window)) {
            throw std::runtime_error(std::string("SDL window surface: ") + SDL_GetError());
        }
        SDL_GetWindowSize(sdl->window, &sdl->width, &sdl->height);
        SDL_StopTextInput();
        SDL_EnableScreenSaver();
        return sdl;
    }

    /// Window coordinates to stage pixels (they differ on high-density displays).
    Point toStage(const Stage& stage, int x, int y) const {
        // With a window 400 wide and a stage 800 wide, x = 100 becomes 200. The 1s guard the
        // division against a window of no size.
        int w = 1, h = 1;
        SDL_GetWindowSize(window, &w, &h);
        return {x * double(stage.stageWidth()) / std::max(w, 1),
                y * double(stage.stageHeight()) / std::max(h, 1)};
    }
};

/// Sleeps until the window's display connection or a socket of the network loop has something
/// to read, or a timeout. Where the display connection cannot be watched (not X11), SDL's own
/// wait stands in and sockets are looked at every frame's time.
struct SdlHost::Waker {
    std::optional<asio::posix::stream_descriptor> display;

    explicit Waker(SDL_Window* window) {
        SDL_SysWMinfo info;
        // SDL checks this version before filling in the struct, so it must be set first.
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
            display.emplace(NetLoop::context(), ConnectionNumber(info.info.x11.display));
        }
    }

    ~Waker() {
        if (display) {
            display->release();  // the connection stays SDL's
        }
    }

    void wait(Millis ms) {
        if (!display) {
            // The null pointer leaves the event in the queue for pollEvents.
            SDL_WaitEventTimeout(nullptr, int(std::min(ms, FRAME_MS)));
            return;
        }
        // Events already read from the connection would not wake the wait.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            return;
        }
        asio::io_context& context = NetLoop::context();
        // An io_context that ran out of work stays stopped, and would return from run_one_for at
        // once until restarted.
        if (context.stopped()) {
            context.restart();
        }
        bool ready = false;
        display->async_wait(asio::posix::stream_descriptor::wait_read,
                            [&ready](const std::error_code&) { ready = true; });
        // Runs at most one network completion: the next frame polls the rest.
        context.run_one_for(std::chrono::milliseconds(ms));
        // The timeout or a network completion came first, so the display wait is still pending and
        // its handler refers to the local `ready`. Cancelling makes the handler run with an error,
        // which sets `ready` all the same; returning before that would leave it writing to a dead
        // stack frame. Other handlers that are ready may run in this loop too.
        if (!ready) {
            display->cancel();
            while (!ready) {
                context.run_one();
            }
        }
    }
};

SdlHost::SdlHost(SdlHostOptions options, Clock& clock)
    : sdl_(Sdl::open(options)),
      waker_(std::make_unique<Waker>(sdl_->window)),
      loop_(make<Stage>(sdl_->width, sdl_->height), clock),
      timeScale_(std::max(options.timeScale, 1)),
      ticks_(options.ticks ? std::move(options.ticks) : [] { return Uint64(SDL_GetTicks64()); }) {
    sdl_->startTicks = ticks_();
    sdl_->startTime = clock.now();
    loop_.addPoller([this] { pollEvents(); });
    loop_.setDrawer([this] { present(); });
}

SdlHost::~SdlHost() {
    SDL_StopTextInput();
}

int SdlHost::run() {
    while (runFrame()) {
        waitForWork();
    }
    return NativeApplication::instance().exitStatus();
}

Millis SdlHost::wallTime() const {
    return sdl_->startTime + (Millis(ticks_()) - Millis(sdl_->startTicks)) * timeScale_;
}

// Event timestamps are SDL's 32-bit ticks; they are taken as the latest tick count with those
// low bits, which stays right across the 49 days' wrap.
Millis SdlHost::eventTime(std::uint32_t timestamp) const {
    const Uint64 now = ticks_();
    const Uint64 ticks = now - Uint32(Uint32(now) - timestamp);
    return sdl_->startTime + (Millis(ticks) - Millis(sdl_->startTicks)) * timeScale_;
}

// Whether frames must keep coming at full pace. A pending HTTP request counts, so its progress is
// polled each frame.
bool SdlHost::moving() const {
    return Tweener::main().count() > 0 || stage().wantsFrames() ||
           HttpClient::main().pendingCount() > 0;
}

// Game time runs timeScale_ times faster than the wall clock, so a wait of game milliseconds
// sleeps that many divided by the scale.
void SdlHost::waitForWork() {
    Millis now = wallTime();
    // Never faster than the display's pace.
    Millis wait = loop_.clock().now() + FRAME_MS * timeScale_ - now;
    if (!moving()) {
        Millis idle = IDLE_MS * timeScale_;
        Millis due = loop_.clock().nextDue();
        // A negative due time means nothing is scheduled. Something overdue clamps to 0, and the
        // max below then still keeps the frame pace.
        Millis untilDue = due < 0 ? idle : std::clamp<Millis>(due - now, 0, idle);
        wait = std::max(wait, untilDue);
    }
    if (wait > 0) {
        // Rounded up so as not to wake early: 50 game milliseconds at scale 4 sleep (50 + 3) / 4 =
        // 13 real ones.
        waker_->wait((wait + timeScale_ - 1) / timeScale_);
    }
}

bool SdlHost::runFrame() {
    // The larger of the two, so game time never steps back when the clock is already ahead of wall
    // time.
    loop_.frame(std::max(wallTime(), loop_.clock().now()));
    syncTextInput();
    bool awake = NativeApplication::instance().keepAwake();
    if (awake != sdl_->keepAwake) {
        sdl_->keepAwake = awake;
        awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
    return !quit_ && !NativeApplication::instance().exitRequested();
}

void SdlHost::pollEvents() {
    Stage& s = stage();
    Ref<Stage> keep(&s);
    auto& app = NativeApplication::instance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                app.exit(0);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                app.deactivate();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                sdl_->stale = true;  // a phone may have dropped what the window showed
                app.activate();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    app.activate();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    app.deactivate();
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    s.resize(e.window.data1, e.window.data2);
                    sdl_->stale = true;
                } else if (e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    sdl_->stale = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    Point p = sdl_->toStage(s, e.button.x, e.button.y);
                    Millis time = eventTime(e.button.timestamp);
                    e.type == SDL_MOUSEBUTTONDOWN ? s.pointerDown(p.x, p.y, time)
                                                  : s.pointerUp(p.x, p.y, time);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    Point p = sdl_->toStage(s, e.motion.x, e.motion.y);
                    s.pointerMove(p.x, p.y, eventTime(e.motion.timestamp));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger down is the pointer until it lifts; others are ignored.
                if (e.type == SDL_FINGERDOWN && !sdl_->finger) {
                    sdl_->finger = e.tfinger.fingerId;
                } else if (sdl_->finger != e.tfinger.fingerId) {
                    break;
                }
                double x = e.tfinger.x * s.stageWidth(), y = e.tfinger.y * s.stageHeight();
                Millis time = eventTime(e.tfinger.timestamp);
                if (e.type == SDL_FINGERDOWN) {
                    s.pointerDown(x, y, time);
                } else if (e.type == SDL_FINGERMOTION) {
                    s.pointerMove(x, y, time);
                } else {
                    sdl_->finger.reset();
                    s.pointerUp(x, y, time);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                std::uint32_t code = keyCodeOf(e.key.keysym);
                if (code == 0) {
                    break;
                }
                if (e.type == SDL_KEYDOWN) {
                    const bool proceed = s.keyDown(code, (e.key.keysym.mod & KMOD_CTRL) != 0);
                    // The back key's own action, where nothing stopped it: a phone leaves the
                    // application, a desktop closes the window.
                    if (proceed && code == KeyboardEvent::BACK && !e.key.repeat) {
                        app.exit(0);
                    }
                } else {
                    s.keyUp(code);
                }
                break;
            }
            case SDL_TEXTINPUT:
                s.textInput(e.text.text);
                break;
            default:
                break;
        }
    }
}

void SdlHost::present() {
    const bool drawn = compositor_.render(stage());
    presented_ = {};
    SDL_Surface* surface = SDL_GetWindowSurface(sdl_->window);
    if (!surface) {
        sdl_->stale = true;  // lost for now: the next frame asks again
        return;
    }
    if (surface != sdl_->surface) {
        sdl_->surface = surface;
        sdl_->stale = true;
    }
    if (!drawn && !sdl_->stale) {
        return;  // nothing changed: the window keeps showing the last frame
    }
    const BitmapData& frame = compositor_.frame();
    const Rect area = (sdl_->stale ? frame.rect() : compositor_.lastDamage())
                          .intersected({0, 0, double(surface->w), double(surface->h)});
    const SDL_Rect rect = pixelRect(area);
    if (rect.w <= 0 || rect.h <= 0) {
        sdl_->stale = false;
        return;
    }
    if (!copyToSurface(frame, rect, *surface) ||
        SDL_UpdateWindowSurfaceRects(sdl_->window, &rect, 1) != 0) {
        sdl_->stale = true;
        return;
    }
    sdl_->stale = false;
    presented_ = {double(rect.x), double(rect.y), double(rect.w), double(rect.h)};
}

// Runs after each frame, when handlers may have moved the focus, and calls SDL only when the
// wanted state changes. No focus, or focus on something other than a TextField, counts as not
// wanted.
void SdlHost::syncTextInput() {
    auto* field = dynamic_cast<TextField*>(stage().focus());
    bool wanted = field && field->wantsTextInput();
    if (wanted && !sdl_->textInput) {
        Rect r = field->getBounds(nullptr);
        SDL_Rect area{int(r.x), int(r.y), int(r.width), int(r.height)};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    } else if (!wanted && sdl_->textInput) {
        SDL_StopTextInput();
    }
    sdl_->textInput = wanted;
}

// Accepts "1280x720" and gives nothing for "1280", "x720", "0x720" or "1280x720x2". Each side must
// be from 1 to 16384.
std::optional<ScreenSize> SdlHost::parseSize(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    auto number = [](const char* begin, const char* end) -> std::optional<int> {
        int value = 0;
        auto [ptr, error] = std::from_chars(begin, end, value);
        // `ptr != end` rejects leftover characters, as in "720x2", where parsing stops at the x.
        // Numbers too large for an int are caught by `error`.
        if (error != std::errc() || ptr != end || value <= 0 || value > 16384) {
            return std::nullopt;
        }
        return value;
    };
    auto w = number(text.data(), text.data() + x);
    auto h = number(text.data() + x + 1, text.data() + text.size());
    if (!w || !h) {
        return std::nullopt;
    }
    return ScreenSize{*w, *h};
}

std::string SdlHost::osDescription() {
    return SDL_GetPlatform();
}

SDL_Window* SdlHost::window() const {
    return sdl_->window;
}

// Gives the desktop's mode on the window's display, or the stage's size when SDL cannot tell.
ScreenSize SdlHost::screenResolution() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(sdl_->window);
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) {
        return {sdl_->width, sdl_->height};
    }
    return {mode.w, mode.h};
}

}  // namespace rt
