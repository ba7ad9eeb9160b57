// The message bar's timing on the manual clock: the slide in after the delay, the scheduled
// slide out, a replacement while a message shows, and the tap.

#include "framework/Colors.h"
#include "runtime/core/Tween.h"
#include "view/components/NotificationBar.h"
#include "widgets/WidgetFixture.h"

namespace widgets_test {
namespace {

class NotificationBarTest : public WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        bar = rt::make<NotificationBar>();
        stage->addChild(bar);
    }

    // Reads the fill of the first shape drawn; at(0) throws if the bar has drawn nothing yet.
    std::uint32_t background() const { return bar->graphics().parts().at(0).fill->color; }
    std::uint32_t textColor() const { return *bar->messageTx().getTextFormat().color; }

    rt::Ref<NotificationBar> bar;
};

TEST_F(NotificationBarTest, WaitsSlidesInStaysAndSlidesOutFromFivePointSevenSeconds) {
    bar->notify("Well played!", NotificationBar::SUCCESS, 4, 1);

    EXPECT_EQ(bar->messageTx().text(), "Well played!");
    EXPECT_EQ(background(), Colors::notifySucess);
    EXPECT_EQ(textColor(), Colors::white);
    // Where the bar stands, between `low` and `high`, at each moment.
    struct Sample {
        rt::Millis time;
        double low;
        double high;
    };
    // At rest `low` equals `high` and the position must be exact. During a slide only a range is
    // asked for, which leaves the easing curve free.
    for (Sample s :
         {Sample{0, -40, -40}, Sample{999, -40, -40}, Sample{1350, -39, -1}, Sample{1700, 0, 0},
          Sample{5699, 0, 0}, Sample{5900, -39, -1}, Sample{6100, -40, -40}}) {
        at(s.time);
        EXPECT_GE(bar->y(), s.low) << "at " << s.time;
        EXPECT_LE(bar->y(), s.high) << "at " << s.time;
    }
}

TEST_F(NotificationBarTest, ANewMessageReplacesTheShownOneAtOnce) {
    bar->notify("Server connection was lost!", NotificationBar::ERROR);
    at(2000);
    ASSERT_EQ(bar->y(), 0);
    EXPECT_EQ(background(), Colors::notifyError);

    bar->notify("Welcome back to the pitch!", NotificationBar::DEFAULT, 4, 0.5);
    // The new message puts the bar back above the screen at once, without a slide, and then waits
    // out its own delay.
    EXPECT_EQ(bar->y(), -40);
    EXPECT_EQ(bar->messageTx().text(), "Welcome back to the pitch!");
    EXPECT_EQ(background(), Colors::navGray);
    EXPECT_EQ(textColor(), Colors::notifyDefault);
    // The 0.5 s delay ends at 2.5 s and the slide in at 3.2 s.
    at(2500);
    EXPECT_EQ(bar->y(), -40);
    at(3200);
    EXPECT_EQ(bar->y(), 0);
    // The first message's slide out (from 4.7 s) is gone with it.
    at(5000);
    EXPECT_EQ(bar->y(), 0);
    // Four seconds of rest after 3.2 s lead to 7.2 s, and the slide out ends 0.4 s later.
    at(7600);
    EXPECT_EQ(bar->y(), -40);
}

TEST_F(NotificationBarTest, ATapSlidesItOutAndTheScheduledSlideNeverRuns) {
    bar->notify("Great save! Keep it up!");
    at(2000);
    // The point lies on the bar, which is at rest and covers the top 40 pixels.
    tap(160, 20);
    at(2200);
    EXPECT_GT(bar->y(), -40);
    EXPECT_LT(bar->y(), 0);
    at(2400);
    EXPECT_EQ(bar->y(), -40);
    // The slide out scheduled for 4.7 s would still count as a tween here if the tap had left it
    // in place.
    EXPECT_FALSE(rt::Tweener::main().isTweening(bar.get()));
}

TEST_F(NotificationBarTest, LargeScreensDoubleTheBarAndParkItFullyAbove) {
    // The bar from SetUp was built for the fixture's first screen, so it is removed and a new one
    // is made after the screen has changed.
    stage->removeChildren();
    useScreen(1080, 1920);
    bar = rt::make<NotificationBar>();
    stage->addChild(bar);
    ASSERT_EQ(Device::f, 2);

    EXPECT_EQ(bar->barScale(), 2);
    // The 40 units of height are doubled by the design unit and again by the bar's own scale: 40 *
    // 2 * 2 = 160.
    EXPECT_EQ(bar->y(), -160);
    bar->notify("Extra time is coming!");
    EXPECT_DOUBLE_EQ(bar->height(), 160);
    at(700);
    EXPECT_EQ(bar->y(), 0);
}

TEST_F(NotificationBarTest, TheFirstRunHintIsCentredAndWhollyOnEveryScreen) {
    struct Screen {
        int width;
        int height;
    };
    // 360x640, the window's default, has a design unit of two pixels on a screen that shows
    // little more than the design's width.
    for (Screen screen : {Screen{320, 480}, Screen{360, 640}, Screen{720, 1280}, Screen{1080, 1920},
                          Screen{1536, 2048}}) {
        stage->removeChildren();
        useScreen(screen.width, screen.height);
        bar = rt::make<NotificationBar>();
        stage->addChild(bar);
        bar->notify(MainModel::instance().getText(39));
        const rt::TextField& field = bar->messageTx();
        // The field's position and width are in the bar's own units; multiplied by the scale they
        // can be compared with the screen's pixels.
        const double s = bar->barScale();
        const double left = field.x() * s;
        const double right = (field.x() + field.width()) * s;
        const std::string where =
            std::to_string(screen.width) + "x" + std::to_string(screen.height);
        EXPECT_GT(left, 0) << where;
        EXPECT_LT(right, screen.width) << where;
        EXPECT_NEAR((left + right) / 2, screen.width / 2.0, 1) << where;
        // The text has to fit between the gutters on both sides of the field.
        EXPECT_LE(field.textWidth(), field.width() - 2 * rt::TextField::GUTTER) << where;
        const double middle = field.y() + rt::TextField::GUTTER + field.textHeight() / 2;
        // Both sides are in the bar's own units here, so the scale is left out.
        EXPECT_NEAR(middle, NotificationBar::HEIGHT * Device::f / 2, 0.5) << where;
    }
}

}  // namespace
}  // namespace widgets_test
