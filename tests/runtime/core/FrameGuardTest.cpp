// An error escaping one callback of a frame is dropped on its own: the other due timers, the
// tweens, the frame listeners, the pollers and the drawing of that frame all still run.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/Tween.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/host/FrameLoop.h"

namespace rt {
namespace {

// Throws from inside whichever callback calls it, so the test passes only if the code that invokes
// the callback catches the error.
[[noreturn]] void fail() {
    throw std::runtime_error("broken handler");
}

TEST(FrameGuard, AThrowingTimerDoesNotDelayAnotherDueInTheSameAdvance) {
    Clock clock;
    std::vector<std::string> log;
    clock.callLater(10, [&] { log.push_back("before"); });
    // All three timers are due at 10 and run in the order they were added. The broken one sits
    // between the other two, so "after" is logged only if the error did not end the round.
    clock.callLater(10, [] { fail(); });
    clock.callLater(10, [&] { log.push_back("after@" + std::to_string(clock.now())); });
    clock.callLater(20, [&] { log.push_back("later"); });
    clock.advanceTo(15);
    // While a timer runs, now() reads that timer's due time, 10, and only afterwards does the
    // clock settle on the target, 15.
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after@10"}));
    EXPECT_EQ(clock.now(), 15);
    clock.advanceTo(20);
    EXPECT_EQ(log.back(), "later");
}

TEST(FrameGuard, EveryOtherPartOfTheFrameRunsPastAThrowingOne) {
    Clock& clock = Clock::main();
    Tweener& tweens = Tweener::main();
    // The main clock and tweener are shared by the whole process. They are reset here and again at
    // the end, because the callbacks below hold references to locals of this test.
    clock.reset();
    tweens.reset();
    auto stage = make<Stage>(100, 100);
    FrameLoop loop(stage, clock);
    std::vector<std::string> log;
    // In each pair the throwing callback is registered first, so the healthy one runs only if the
    // error was contained.
    loop.addPoller([] { fail(); });
    loop.addPoller([&] { log.push_back("poll"); });
    clock.callLater(10, [] { fail(); });
    clock.callLater(10, [&] { log.push_back("timer"); });
    auto broken = make<Sprite>();
    auto listening = make<Sprite>();
    stage->addChild(broken);
    stage->addChild(listening);
    broken->addListener(Event::ENTER_FRAME, [](Event&) { fail(); });
    listening->addListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("enterFrame"); });
    double a = 0, b = 0;
    tweens.to(&a, 0, {{[&] { return a; }, [&](double v) { a = v; }, 10}},
              {.onUpdate = [] { fail(); }});
    // With a duration of 0 the tween reaches its target at its first update, so b is 10 after a
    // single frame.
    tweens.to(&b, 0, {{[&] { return b; }, [&](double v) { b = v; }, 10}});
    loop.setDrawer([&] { log.push_back("draw"); });

    loop.frame(16);
    EXPECT_EQ(log, (std::vector<std::string>{"poll", "timer", "enterFrame", "draw"}));
    EXPECT_EQ(b, 10);
    tweens.reset();
    clock.reset();
}

}  // namespace
}  // namespace rt
