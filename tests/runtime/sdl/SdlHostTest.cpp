/*
 * Runs an SdlHost, by default on SDL's dummy video driver, and checks what reaches the stage, the
 * application object and the window's surface. Input goes through SDL's queue and has no effect
 * until runFrame() reads it, so a test queues events, runs a frame and then looks at the result.
 * The application object and the clock belong to the whole process, so the fixture resets them
 * around its tests. Rectangle and pixel checks tell a whole-frame copy from a partial one; the
 * size parser is tested without a window.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "runtime/core/NativeApplication.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/SwipeGesture.h"
#include "runtime/display/TextField.h"
#include "runtime/sdl/SdlHost.h"

using namespace rt;

namespace rt {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Rect. A
// failed comparison then prints, for example, "0,0 200x300" instead of raw bytes.
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}
}  // namespace rt

namespace {

/// A pixel of the window's surface, as 0xRRGGBB.
std::uint32_t pixelOf(const SDL_Surface& surface, int x, int y) {
    // The pitch is the length of a row in bytes and may include padding, so the row is found by
    // bytes and not by width times pixel size.
    const auto* row = static_cast<const Uint8*>(surface.pixels) + std::ptrdiff_t(y) * surface.pitch;
    // Starts at zero because a format with fewer than four bytes per pixel fills only part of it.
    Uint32 raw = 0;
    std::memcpy(&raw, row + std::ptrdiff_t(x) * surface.format->BytesPerPixel,
                surface.format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    // Goes through the surface's own format, so the tests compare the same 0xRRGGBB value whatever
    // channel order the window uses.
    SDL_GetRGB(raw, surface.format, &r, &g, &b);
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

// The colour comes without alpha and is made opaque here: 0xD03030 fills the bitmap with
// 0xFFD03030.
Ref<Bitmap> square(std::uint32_t rgb, int size) {
    return make<Bitmap>(make<BitmapData>(size, size, false, 0xFF000000 | rgb));
}

class SdlHostTest : public testing::Test {
  protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment, so the tests can also
        // be run on a real display. This must come before a host starts SDL's video, which is when
        // the variable is read.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        NativeApplication::instance().reset();
        Clock::main().reset();
    }
    void TearDown() override {
        NativeApplication::instance().reset();
        Clock::main().reset();
    }

    // SDL copies the event into its queue, so the address of this by-value parameter need not
    // outlive the call, and a caller may change its own event and push it again.
    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    static void pushButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    /// A left-button event stamped with `ticks` (SDL_PushEvent would stamp it now).
    static void addButton(Uint32 type, int x, int y, std::uint64_t ticks) {
        SDL_Event e{};
        e.type = type;
        e.button.timestamp = Uint32(ticks);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        // Adding through SDL_PeepEvents leaves the timestamp as given; the two type bounds play no
        // part when events are added.
        SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0);
    }
    static void pushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        push(e);
    }
};

}  // namespace

TEST_F(SdlHostTest, OpensTakesAClickDrawsAFrameAndCloses) {
    SdlHost host(SdlHostOptions{.width = 200, .height = 300});
    EXPECT_EQ(host.stage().stageWidth(), 200);
    EXPECT_EQ(host.stage().stageHeight(), 300);
    auto button = make<Sprite>();
    button->graphics().beginFill(0x55D364);
    button->graphics().drawRect(20, 20, 50, 50);
    int clicks = 0;
    button->addListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
    host.stage().addChild(button);

    // Both points lie inside the square, which spans 20 to 70 each way, and both events are
    // handled within a single frame.
    pushButton(SDL_MOUSEBUTTONDOWN, 30, 30);
    pushButton(SDL_MOUSEBUTTONUP, 31, 31);
    EXPECT_TRUE(host.runFrame());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(host.compositor().frame().getPixel32(40, 40), 0xFF55D364u);
    EXPECT_EQ(host.compositor().frame().getPixel32(100, 100), 0xFFFFFFFFu);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(host.runFrame());
    EXPECT_TRUE(NativeApplication::instance().exitRequested());
}

// The window sleeps up to a second when nothing moves; the press that wakes it is read before
// the frame advances the clock, so only the event's own time tells how long the drag took.
TEST_F(SdlHostTest, APressAfterAnIdleSecondAndAQuickDragIsASwipe) {
    struct Case {
        rt::Millis dragMillis;
        bool swipe;
    };
    for (const Case& c : {Case{100, true}, Case{600, false}}) {
        // Declared before the host, whose tick callback refers to it, so it is destroyed after the
        // host.
        std::uint64_t ticks = 5000;
        SdlHost host(SdlHostOptions{.width = 200, .height = 300, .ticks = [&] { return ticks; }});
        auto band = make<Sprite>();
        band->graphics().beginFill(0x000000);
        band->graphics().drawRect(0, 0, 200, 100);
        host.stage().addChild(band);
        auto gesture = make<SwipeGesture>(*band);
        int swipes = 0;
        gesture->swiped.add([&](double) { ++swipes; });
        // Runs one frame at 5000, so the clock has a time from before the idle second.
        host.runFrame();

        // The press is stamped 6000 and the release 6100 or 6600. Measured from the last frame at
        // 5000, the quick drag would seem to last 1100 ms and would not count as a swipe.
        ticks += 1000;
        addButton(SDL_MOUSEBUTTONDOWN, 150, 50, ticks);
        host.runFrame();
        ticks += c.dragMillis;
        // No motion event is sent: the release alone carries the 110 pixels of travel to the left,
        // from 150 to 40.
        addButton(SDL_MOUSEBUTTONUP, 40, 50, ticks);
        host.runFrame();
        EXPECT_EQ(swipes, c.swipe ? 1 : 0) << c.dragMillis << " ms";
    }
}

TEST_F(SdlHostTest, EscapeIsTheBackKeyAndFocusRaisesActivation) {
    SdlHost host;
    std::vector<std::uint32_t> keys;
    host.stage().addListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        keys.push_back(static_cast<KeyboardEvent&>(e).keyCode);
    });
    int activations = 0, deactivations = 0;
    auto& app = NativeApplication::instance();
    // The application object outlives this test while the listeners refer to its local counters,
    // so the returned handles are kept and both listeners are removed at the end.
    auto a = app.addListener(Event::ACTIVATE, [&](Event&) { ++activations; });
    auto d = app.addListener(Event::DEACTIVATE, [&](Event&) { ++deactivations; });
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_AC_BACK);
    pushKey(SDLK_b);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);
    host.runFrame();
    // Escape and the Android back key give the same code. SDLK_b is 98, the lower-case letter,
    // while the stage reports 66, the code of the capital.
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{KeyboardEvent::BACK, KeyboardEvent::BACK, 66}));
    // At least one, not exactly one, since SDL may raise focus events of its own for a new window.
    EXPECT_GE(deactivations, 1);
    EXPECT_GE(activations, 1);
    app.removeListener(Event::ACTIVATE, a);
    app.removeListener(Event::DEACTIVATE, d);
}

TEST_F(SdlHostTest, TheBackKeyClosesTheWindowUnlessAListenerStopsIt) {
    SdlHost host;
    // The listener reads this by reference while runFrame() delivers the key, so what counts is
    // its value when the frame runs, not when the key is pushed.
    bool stop = true;
    host.stage().addListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        if (stop) {
            e.preventDefault();
        }
    });
    pushKey(SDLK_ESCAPE);
    EXPECT_TRUE(host.runFrame());
    EXPECT_FALSE(NativeApplication::instance().exitRequested());
    pushKey(SDLK_b);
    stop = false;
    EXPECT_TRUE(host.runFrame()) << "other keys have no action of their own";
    pushKey(SDLK_ESCAPE);
    EXPECT_FALSE(host.runFrame());
    EXPECT_TRUE(NativeApplication::instance().exitRequested());
    EXPECT_EQ(NativeApplication::instance().exitStatus(), 0);
}

TEST_F(SdlHostTest, TextInputRunsWhileAnInputFieldHasFocus) {
    SdlHost host(SdlHostOptions{.width = 200, .height = 100});
    auto input = make<TextField>();
    input->setType(TextFieldType::INPUT);
    input->setWidth(200);
    input->setHeight(40);
    host.stage().addChild(input);
    host.runFrame();
    // A field on the stage is not enough to start text input; the click below first has to give it
    // focus.
    EXPECT_FALSE(SDL_IsTextInputActive());
    pushButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    pushButton(SDL_MOUSEBUTTONUP, 10, 10);
    host.runFrame();
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text is UTF-8, four bytes and the terminator here, which fits SDL's fixed 32-byte
    // buffer.
    std::strcpy(text.text.text, "olá");
    push(text);
    host.runFrame();
    EXPECT_EQ(input->text(), "olá");
    host.stage().setFocus(nullptr);
    // The change of focus reaches SDL's text input by the time this frame ends.
    host.runFrame();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlHostTest, KeepsAwakeOnRequestAndDescribesThePlatform) {
    SdlHost host;
    // The request is only recorded on the application object; the host passes it on to SDL's
    // screen saver setting during a frame, hence the runFrame() after each change.
    NativeApplication::instance().setKeepAwake(true);
    host.runFrame();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    NativeApplication::instance().setKeepAwake(false);
    host.runFrame();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_NE(SdlHost::osDescription().find("Linux"), std::string::npos);
    ScreenSize screen = host.screenResolution();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.height, 0);
}

// A small change reaches the window as its own rectangle: copying the whole frame for it made
// presenting cost more than drawing.
TEST_F(SdlHostTest, ASmallChangeCopiesOnlyItsRectangleToTheWindow) {
    SdlHost host(SdlHostOptions{.width = 200, .height = 300});
    auto dot = square(0xD03030, 10);
    dot->setX(20);
    dot->setY(20);
    host.stage().addChild(dot);
    host.runFrame();
    EXPECT_EQ(host.lastPresent(), (Rect{0, 0, 200, 300})) << "a new surface is copied whole";

    // The square moves from x 20 to x 100, so one rectangle round both places is 90 by 10, or 900
    // pixels. The limit of 2000 leaves room for a margin and is far below the 60000 of a full
    // copy.
    dot->setX(100);
    host.runFrame();
    EXPECT_EQ(host.lastPresent(), host.compositor().lastDamage());
    // Both places of the square, with the compositor's margin: a thirtieth of the window.
    EXPECT_LE(host.lastPresent().width * host.lastPresent().height, 100 * 20);
    SDL_Surface* surface = SDL_GetWindowSurface(host.window());
    ASSERT_NE(surface, nullptr);
    // The first point lies in the square's new place, the second in the old one, which must be
    // background again.
    EXPECT_EQ(pixelOf(*surface, 105, 25), 0xD03030u);
    EXPECT_EQ(pixelOf(*surface, 25, 25), 0xFFFFFFu);

    host.runFrame();
    EXPECT_TRUE(host.lastPresent().isEmpty()) << "nothing changed, nothing handed over";
}

// Whatever the window showed may be gone once it is shown, exposed, resized or back from the
// background, so the next present copies the whole frame, also when nothing in it changed.
TEST_F(SdlHostTest, AnInvalidatedSurfaceIsCopiedWhole) {
    // Builds a step that pushes the given window event. The code is captured by value because the
    // step runs after this outer call has returned. The two data fields carry the window's size
    // for the resize event.
    auto pushWindowEvent = [](Uint8 event) {
        return [event](SdlHost&) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = event;
            e.window.data1 = 200;
            e.window.data2 = 300;
            push(e);
        };
    };
    struct Case {
        const char* name;
        std::function<void(SdlHost&)> invalidate;
        Rect whole;
    };
    for (const Case& c : {
             Case{"shown", pushWindowEvent(SDL_WINDOWEVENT_SHOWN), {0, 0, 200, 300}},
             Case{"exposed", pushWindowEvent(SDL_WINDOWEVENT_EXPOSED), {0, 0, 200, 300}},
             Case{
                 "resized to its size", pushWindowEvent(SDL_WINDOWEVENT_RESIZED), {0, 0, 200, 300}},
             Case{"back in the foreground",
                  [](SdlHost&) {
                      SDL_Event e{};
                      e.type = SDL_APP_DIDENTERFOREGROUND;
                      push(e);
                  },
                  {0, 0, 200, 300}},
             Case{"resized",
                  [](SdlHost& host) { SDL_SetWindowSize(host.window(), 240, 320); },
                  {0, 0, 240, 320}},
         }) {
        SdlHost host(SdlHostOptions{.width = 200, .height = 300});
        host.stage().addChild(square(0x2040D0, 10));
        host.runFrame();
        // The second frame has nothing to copy, so a whole copy after the step below can only come
        // from the invalidation.
        host.runFrame();
        ASSERT_TRUE(host.lastPresent().isEmpty()) << c.name;

        c.invalidate(host);
        host.runFrame();
        EXPECT_EQ(host.lastPresent(), c.whole) << c.name;
        SDL_Surface* surface = SDL_GetWindowSurface(host.window());
        ASSERT_NE(surface, nullptr) << c.name;
        EXPECT_EQ(pixelOf(*surface, 5, 5), 0x2040D0u) << c.name;
        // The far corner, 239,319 after the real resize and 199,299 otherwise, shows that the copy
        // reached the edge of the window.
        EXPECT_EQ(pixelOf(*surface, int(c.whole.width) - 1, int(c.whole.height) - 1), 0xFFFFFFu)
            << c.name;
    }
}

TEST(SdlHostSize, ParsesWidthByHeight) {
    struct Case {
        const char* text;
        std::optional<std::pair<int, int>> size;
    };
    // Both numbers must be present, above zero and not too large, with nothing after the second.
    for (const Case& c :
         {Case{"360x640", std::pair{360, 640}}, Case{"720x1280", std::pair{720, 1280}},
          Case{"360", std::nullopt}, Case{"x640", std::nullopt}, Case{"0x640", std::nullopt},
          Case{"360x640x2", std::nullopt}, Case{"-1x5", std::nullopt},
          Case{"99999x5", std::nullopt}}) {
        auto size = SdlHost::parseSize(c.text);
        // Stops the test on a mismatch, so the expected pair is known to exist when it is read
        // below.
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.text;
        if (size) {
            EXPECT_EQ(size->width, c.size->first);
            EXPECT_EQ(size->height, c.size->second);
        }
    }
}
