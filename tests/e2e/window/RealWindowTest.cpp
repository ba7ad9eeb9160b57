#include <fmt/core.h>

#include <cstdlib>
#include <sstream>

#include "e2e/support/E2eTest.h"
#include "e2e/support/Screens.h"
#include "support/ImageCompare.h"

namespace e2e {
namespace {

struct WindowPlace {
    int x = -1;
    int y = -1;
    int width = 0;
    int height = 0;
};

/// Runs a helper program to its end; returns its output, or nothing when it failed.
std::optional<std::string> runTool(const std::vector<std::string>& arguments) {
    Process tool({arguments, {}, {}});
    std::optional<int> status = tool.wait(20s);
    if (status != 0) {
        ADD_FAILURE() << arguments[0] << " " << arguments[1] << " failed:\n" << tool.output();
        return std::nullopt;
    }
    return tool.output();
}

/// The window's place on the screen, from `xdotool getwindowgeometry --shell`.
WindowPlace placeOf(const std::string& window) {
    WindowPlace place;
    auto shell = runTool({ZQ_XDOTOOL, "getwindowgeometry", "--shell", window});
    std::istringstream in(shell.value_or(""));
    for (std::string line; std::getline(in, line);) {
        auto equals = line.find('=');
        std::string name = line.substr(0, equals);
        int value = equals == std::string::npos ? 0 : std::atoi(line.c_str() + equals + 1);
        if (name == "X") {
            place.x = value;
        } else if (name == "Y") {
            place.y = value;
        } else if (name == "WIDTH") {
            place.width = value;
        } else if (name == "HEIGHT") {
            place.height = value;
        }
    }
    return place;
}

using RealWindowTest = E2eTest;

TEST_F(RealWindowTest, AGuestTapInAWindowLeadsHomeDrawnAsHeadless) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
    // The window holds the home screen still until the screen has been taken.
    Process& game = startGame(
        "await login 30000\n"
        "section\n"
        "await home 30000\n"
        "wait 6000\n"
        "section\n"
        "wait 5000\n"
        "quit\n",
        {.width = kWindow.width, .height = kWindow.height, .headless = false});
    ASSERT_TRUE(game.waitForLine("section: login", 60s));
    auto found = runTool({ZQ_XDOTOOL, "search", "--sync", "--onlyvisible", "--name", "Zulmo Quiz"});
    ASSERT_TRUE(found);
    std::string window = found->substr(0, found->find('\n'));
    WindowPlace place = placeOf(window);
    ASSERT_EQ(place.width, kWindow.width);
    ASSERT_EQ(place.height, kWindow.height);
    ASSERT_TRUE(
        runTool({ZQ_XDOTOOL, "mousemove", "--window", window, fmt::format("{}", kWindow.guest.x),
                 fmt::format("{}", kWindow.guest.y), "click", "1"}));
    // The pointer leaves the window, so that no cursor can show in the screenshot.
    ASSERT_TRUE(runTool({ZQ_XDOTOOL, "mousemove", "0", "0"}));
    ASSERT_TRUE(game.waitForLine("section: home", 60s)) << "the tap did not lead home";
    ASSERT_TRUE(runTool({ZQ_IMPORT, "-window", "root", file("window.png").string()}));
    ASSERT_EQ(game.wait(60s), 0);

    // The headless twin: the same account (signed in by itself now) at the same size.
    ASSERT_EQ(playGame("await home 30000\nwait 6000\nshot twin.png\nquit\n",
                       {.width = kWindow.width, .height = kWindow.height}),
              0);
    auto screen = loadShot("window.png");
    auto twin = loadShot("twin.png");
    ASSERT_TRUE(screen && twin);
    // A real window and its headless twin may differ a little more than two headless frames.
    EXPECT_TRUE(test_support::imagesMatch(
        *screen, *twin, {.left = place.x, .top = place.y, .tolerance = 8, .outlierShare = 0.002},
        file("window-diff.png").string()));
}

TEST_F(RealWindowTest, EscapeOnTheSignInScreenClosesTheWindow) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
    Process& game =
        startGame("await login 30000\nsection\nwait 30000\nsection\nquit\n",
                  {.width = kWindow.width, .height = kWindow.height, .headless = false});
    ASSERT_TRUE(game.waitForLine("section: login", 60s));
    auto found = runTool({ZQ_XDOTOOL, "search", "--sync", "--onlyvisible", "--name", "Zulmo Quiz"});
    ASSERT_TRUE(found);
    std::string window = found->substr(0, found->find('\n'));
    // The window closes on the key's press, so the key goes through the keyboard to the focused
    // window: a release sent to the window itself would find it gone.
    ASSERT_TRUE(runTool({ZQ_XDOTOOL, "windowfocus", "--sync", window, "key", "Escape"}));
    EXPECT_EQ(game.wait(20s), 0) << "the window stayed open";
    EXPECT_EQ(countLines(game.output(), {"section: login"}), 1) << "the script ran to its end";
}

}  // namespace
}  // namespace e2e
