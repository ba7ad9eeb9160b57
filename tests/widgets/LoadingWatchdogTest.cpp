// The loading overlay's watchdog: scripted waits on the manual clock, with what each one
// runs and when, and the overlay's state at chosen moments.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/ZulmoEvent.h"
#include "framework/INotification.h"
#include "view/components/Loading.h"
#include "widgets/WidgetFixture.h"

namespace widgets_test {
namespace {

using Log = std::vector<std::pair<rt::Millis, std::string>>;

/// The message bar as the overlay sees it: logs "warn" for the connection warning.
class LoggingBar : public rt::Sprite, public INotification {
  public:
    explicit LoggingBar(Log& log) : log_(log) {}
    void notify(const std::string& message, int status, double seconds, double, bool) override {
        // Text, status and duration must all match to count as the warning. Anything else is
        // logged with its message, so an unexpected notice shows up by name in the failed
        // comparison.
        const bool warning = message == "There are some issues with server connection!" &&
                             status == 0 && seconds == 4;
        log_.emplace_back(rt::Clock::main().now(), warning ? "warn" : "notify " + message);
    }

  private:
    Log& log_;
};

/// What the overlay shows at a moment of the script.
struct Probe {
    // Milliseconds on the manual clock, like the times in the log.
    rt::Millis time;
    bool visible;
    std::string text;
};

// One case of the test: calls to make on the overlay, the exact log they must produce and the
// overlay's state at some moments.
struct Wait {
    /// Runs the script's calls on the overlay.
    class Script {
      public:
        Script(Loading& overlay, Log& log) : overlay(overlay), log_(log) {}
        /// Runs `fn` at `ms` on the clock.
        void at(rt::Millis ms, std::function<void()> fn) {
            // callLater takes a delay, so the clock's present time is subtracted. A call of
            // at(5000) made at 3500 waits 1500 ms.
            rt::Clock::main().callLater(ms - rt::Clock::main().now(), std::move(fn));
        }
        /// A callback that logs `name` and then does `then`.
        std::function<void()> callback(std::string name, std::function<void()> then = {}) {
            // The returned function keeps a pointer to this script, which therefore has to live
            // until the clock has run past the last callback. The name is logged before `then`
            // runs, so the entry stands ahead of whatever `then` causes.
            return [this, name, then] {
                log_.emplace_back(rt::Clock::main().now(), name);
                if (then) {
                    then();
                }
            };
        }
        /// Sets the overlay's callback, kept armed until `drop`.
        void arm(int tick, std::function<void()> fn) {
            // The registration is what keeps the callback alive; letting go of it here would
            // disarm the callback at once.
            armed_.push_back(overlay.setCallback(tick, std::move(fn)));
        }
        // `index` counts the arm() calls from 0, including those whose callback was replaced
        // later.
        void drop(std::size_t index) { armed_.at(index).reset(); }
        Loading& overlay;

      private:
        std::vector<rt::Registration> armed_;
        Log& log_;
    };

    std::string name;
    std::function<void(Script&)> script;
    // Compared as a whole, so a call too many, a wrong order or a wrong millisecond fails the
    // case.
    Log expected;
    std::vector<Probe> probes;
};

// GoogleTest finds this by its name and argument and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const Wait& wait, std::ostream* out) {
    *out << wait.name;
}

class LoadingWatchdogTest : public WidgetFixture, public testing::WithParamInterface<Wait> {};

TEST_P(LoadingWatchdogTest, RunsWhatTheWaitArmedAtItsSecond) {
    const Wait& wait = GetParam();
    Log log;
    CORE::addObjectToLevel(rt::make<LoggingBar>(log), CORE::LEVEL_4, "notification");
    auto overlay = rt::make<Loading>();
    CORE::addObjectToLevel(overlay, CORE::LEVEL_4, "loading");
    // The overlay's last resort is seen here as an EXIT_GAME event, logged as "signout".
    CentralEventSystem::singleton().addListener(ZulmoEvent::EXIT_GAME, [&log](rt::Event&) {
        log.emplace_back(rt::Clock::main().now(), "signout");
    });

    Wait::Script script(*overlay, log);
    wait.script(script);
    std::vector<Probe> seen;
    for (const Probe& probe : wait.probes) {
        // Probes stand between the ticks, mostly 1 ms to either side, so a result does not depend
        // on which of two calls due at the same moment runs first.
        script.at(probe.time, [&seen, &overlay, time = probe.time] {
            seen.push_back({time, overlay->visible(), overlay->infoField().text()});
        });
    }
    // Runs past the latest entry that a case expects, the sign-out at 56 s.
    at(60000);

    EXPECT_EQ(log, wait.expected);
    // Stops the test on a mismatch, because the loop below indexes both lists.
    ASSERT_EQ(seen.size(), wait.probes.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].visible, wait.probes[i].visible) << "at " << seen[i].time;
        EXPECT_EQ(seen[i].text, wait.probes[i].text) << "at " << seen[i].time;
    }
    // Both are checked since the watchdog can run while the overlay is hidden, as one of the cases
    // shows.
    EXPECT_FALSE(overlay->visible());
    EXPECT_FALSE(overlay->watchdogRunning());
}

// The times follow one count of seconds: a callback armed at tick N runs N + 1 seconds after the
// count began, so tick 8 means 9000 ms. With no callback the warning comes at 26 s and the
// sign-out at 36 s. Each of these cases ends with the overlay closed and its text cleared.
std::vector<Wait> waits() {
    using S = Wait::Script;
    return {
        {"CallbackAtNineSecondsThenHidden",
         [](S& s) {
             s.overlay.show();
             s.overlay.setText("Fetching data");
             s.arm(8, s.callback("f"));
         },
         {{9000, "f"}},
         {{8999, true, "Fetching data..."}, {9001, false, ""}}},
        {"WithoutCallbackWarnsThenSignsOut",
         [](S& s) {
             s.overlay.show();
             s.overlay.setText("Fetching data");
         },
         {{26000, "warn"}, {36000, "signout"}},
         {{26001, true, "Fetching data..."}, {36001, false, ""}}},
        {"CallbackShowingWithNewTextKeepsWaiting",
         [](S& s) {
             s.overlay.show();
             s.overlay.setText("Fetching data");
             // The new text set inside the callback starts the count again at 7 s, so the warning
             // moves to 7 + 26 = 33 s and the sign-out to 43 s.
             s.arm(6, s.callback("f", [&s] {
                 s.overlay.show();
                 s.overlay.setText("Retrying");
             }));
         },
         {{7000, "f"}, {33000, "warn"}, {43000, "signout"}},
         {{7001, true, "Retrying..."}, {43001, false, ""}}},
        {"CallbackShowingAndArmingTickTenRunsFourSecondsLater",
         [](S& s) {
             s.overlay.show();
             s.overlay.setText("Fetching data");
             // Showing again without a new text keeps the overlay open but lets the count run on.
             // Tick 10 therefore falls at 11 s, not 11 s after the callback.
             s.arm(6, s.callback("f", [&s] {
                 s.overlay.show();
                 s.arm(10, s.callback("g"));
             }));
         },
         {{7000, "f"}, {11000, "g"}},
         {{7001, true, "Fetching data..."}, {11001, false, ""}}},
        {"SecondShowKeepsTheCount",
         [](S& s) {
             s.overlay.show();
             s.overlay.setText("Fetching data");
             // The show at 3.5 s does not restart the count: tick 6 still falls at 7 s, not at
             // 10.5 s.
             s.at(3500, [&s] {
                 s.overlay.show();
                 s.arm(6, s.callback("f"));
             });
         },
         {{7000, "f"}},
         {{7001, false, ""}}},
        {"TickTwentyFiveIsStoredAsTwentyFour",
         [](S& s) {
             s.overlay.show();
             s.overlay.setText("Fetching data");
             // Stored as 24, the callback runs at 25 s and closes the overlay before the warning
             // due at 26 s.
             s.arm(25, s.callback("f"));
         },
         {{25000, "f"}},
         {{25001, false, ""}}},
        {"TickThirtyFiveIsStoredAsThirtyFourAfterTheWarning",
         [](S& s) {
             s.overlay.show();
             s.overlay.setText("Fetching data");
             // Stored as 34, it runs at 35 s, one second ahead of the sign-out. The warning at 26
             // s has already been given by then.
             s.arm(35, s.callback("f"));
         },
         {{26000, "warn"}, {35000, "f"}},
         {{34999, true, "Fetching data..."}, {35001, false, ""}}},
        {"ShowWithoutTimeoutNeverWarnsUntilATextArmsIt",
         [](S& s) {
             s.overlay.show(true, -1, false);
             // The count begins with this text, so the warning is due at 20 + 26 = 46 s and the
             // sign-out at 56 s.
             s.at(20000, [&s] { s.overlay.setText("Fetching data"); });
         },
         {{46000, "warn"}, {56000, "signout"}},
         {{19999, true, ""}, {20001, true, "Fetching data..."}}},
        {"TextOnAHiddenOverlayArmsAnInvisibleWatchdog",
         [](S& s) { s.overlay.setText("Fetching data"); },
         {{26000, "warn"}, {36000, "signout"}},
         {{1500, false, "Fetching data..."}, {36001, false, ""}}},
        {"DroppedCallbackIsNotCalledButTheOverlayStillClosesAtItsTick",
         [](S& s) {
             s.overlay.show();
             s.overlay.setText("Fetching data");
             s.arm(8, s.callback("f"));
             // The tick stays set without its callback: the overlay closes at 9 s, and neither
             // warning nor sign-out follows.
             s.at(5000, [&s] { s.drop(0); });
         },
         {},
         {{8999, true, "Fetching data..."}, {9001, false, ""}}},
        {"DroppingAnEarlierCallbackLeavesTheOneArmedSince",
         [](S& s) {
             s.overlay.show();
             s.overlay.setText("Fetching data");
             s.arm(8, s.callback("f"));
             s.arm(6, s.callback("g"));
             // Index 0 is the tick 8 callback, which the second arm() has already replaced.
             // Releasing its registration must not disarm "g".
             s.drop(0);
         },
         {{7000, "g"}},
         {{7001, false, ""}}},
        {"HideRightBeforeATickCancelsIt",
         [](S& s) {
             s.overlay.show();
             s.overlay.setText("Fetching data");
             s.arm(6, s.callback("f"));
             // One millisecond before tick 6 falls due, the latest moment at which hiding can
             // still prevent "f".
             s.at(6999, [&s] { s.overlay.hide(); });
         },
         {},
         {{7001, false, ""}}},
    };
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Waits, LoadingWatchdogTest, testing::ValuesIn(waits()),
                         [](const testing::TestParamInfo<Wait>& info) { return info.param.name; });

}  // namespace
}  // namespace widgets_test
