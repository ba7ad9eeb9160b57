// The top bar's back and settings actions with the back stack and the busy overlay, and its
// press areas.

#include "events/ZulmoEvent.h"
#include "framework/CanvasControl.h"
#include "view/components/Loading.h"
#include "view/components/TopBar.h"
#include "widgets/WidgetFixture.h"

namespace widgets_test {
namespace {

using Move = std::pair<std::string, std::string>;

// Gives each test a busy overlay and a count of EXIT_GAME events, and lets it build one or more
// screens with a top bar.
class TopBarTest : public WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        overlay = rt::make<Loading>();
        CORE::addObjectToLevel(overlay, CORE::LEVEL_4, "loading");
        CentralEventSystem::singleton().addListener(ZulmoEvent::EXIT_GAME,
                                                    [this](rt::Event&) { ++exits; });
    }

    /// A screen's canvas on the stage with a top bar drawn on it.
    void screen(const std::string& backSection, unsigned option,
                std::optional<ZulmoEvent> backCallback = std::nullopt) {
        // Takes the previous screen away, so a tap can only meet the press areas of the new one.
        if (canvas) {
            stage->removeChild(canvas.get());
        }
        canvas = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
        stage->addChild(canvas);
        // The bar object is a temporary. What it drew and its press areas stay with the canvas,
        // which is why later taps still work.
        TopBar(*canvas, backSection, option, std::move(backCallback));
    }

    rt::Ref<Loading> overlay;
    rt::Ref<CanvasControl> canvas;
    int exits = 0;
};

TEST_F(TopBarTest, BackWithAnEmptyStackHidesTheOverlayAndGoesHome) {
    screen("profile", TopBar::NONE);
    overlay->show(true);

    tap(30, 20);

    EXPECT_FALSE(overlay->visible());
    // The stack is empty, so back leads to "home" even though the bar was given "profile".
    EXPECT_EQ(navigator.moves, (std::vector<Move>{{"home", "right"}}));
    EXPECT_EQ(exits, 0);
}

TEST_F(TopBarTest, TheGearPushesProfileAndBackFromUserNamePopsIt) {
    screen("home", TopBar::SETTINGS);
    tap(290, 20);
    // The gear stores the section to come back to before it moves to "username".
    EXPECT_EQ(CORE::backSection, (std::vector<std::string>{"profile"}));

    screen("profile", TopBar::NONE);
    // Back takes "profile" off the stack and goes there, in the opposite direction to the gear's
    // move.
    tap(30, 20);

    EXPECT_TRUE(CORE::backSection.empty());
    EXPECT_EQ(navigator.moves, (std::vector<Move>{{"username", "left"}, {"profile", "right"}}));
}

TEST_F(TopBarTest, AnEmptyBackSectionSendsTheEventHidesTheOverlayAndStays) {
    // An entry is on the stack so the test can show that back leaves it alone when the section is
    // empty.
    CORE::backSection = {"home"};
    screen("", TopBar::NONE, ZulmoEvent(ZulmoEvent::EXIT_GAME));
    overlay->show(true);

    tap(30, 20);

    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(overlay->visible());
    EXPECT_TRUE(navigator.moves.empty());
    EXPECT_EQ(CORE::backSection, (std::vector<std::string>{"home"}));
}

TEST_F(TopBarTest, ThePressAreasCoverTheControlsAndLeaveTheMiddle) {
    struct Press {
        double x;
        double y;
        std::vector<Move> moves;
    };
    const std::vector<Move> back{{"home", "right"}};
    const std::vector<Move> gear{{"username", "left"}};
    // Points on both sides of the edges: back reaches x 143, the gear starts at x 178, and both
    // cover y 44 but not 46. The strip between them does nothing.
    const std::vector<Press> presses{
        {0, 0, back},  {143, 44, back}, {30, 20, back},  {144, 20, {}},   {160, 20, {}},
        {177, 44, {}}, {178, 0, gear},  {319, 44, gear}, {300, 20, gear}, {30, 46, {}},
    };
    for (const Press& press : presses) {
        // A fresh screen and cleared records for each press. A gear press leaves "profile" on the
        // stack, which would send a later back there instead of home.
        screen("profile", TopBar::SETTINGS);
        navigator.moves.clear();
        CORE::backSection.clear();
        tap(press.x, press.y);
        EXPECT_EQ(navigator.moves, press.moves) << "press at " << press.x << ", " << press.y;
    }
}

}  // namespace
}  // namespace widgets_test
