/*
 * Drives a TapScroller panel with simulated presses, moves and frame events, and checks where the
 * content ends up, what the two bars show and when touches go back to the content's children.
 * build() puts a fresh, started panel on the stage. Pointer calls then move the content at once,
 * while springing back, gliding and bar fading advance with frame(). Positions are the content's x
 * and y, which go negative as it scrolls, down to panel size minus content size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/TapScroller.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace {

class TapScrollerTest : public testing::Test {
  protected:
    /// A panel of 300 × 300 at the stage's origin over content of the given size, started.
    void build(double contentWidth, double contentHeight) {
        content = rt::make<rt::Sprite>();
        content->graphics().beginFill(0x336699);
        content->graphics().drawRect(0, 0, contentWidth, contentHeight);
        content->graphics().endFill();
        button = rt::make<rt::Sprite>();
        button->graphics().beginFill(0xFF0000);
        button->graphics().drawRect(0, 0, 50, 50);
        content->addChild(button);
        scroller = rt::make<TapScroller>(content, 300, 300);
        stage->addChild(scroller);
        // Being on the stage is not enough: a panel that was stopped, or taken off and put back,
        // ignores presses.
        scroller->start();
    }
    void frame() { stage->runFrameEvents(); }
    /// Content y after each of `count` frames.
    std::vector<double> framesY(int count) {
        std::vector<double> ys;
        for (int i = 0; i < count; ++i) {
            frame();
            ys.push_back(content->y());
        }
        return ys;
    }

    // 100 wider and higher than the panel, so that a point such as (350, 100) is on the stage but
    // off the panel.
    rt::Ref<rt::Stage> stage = rt::make<rt::Stage>(400, 400);
    rt::Ref<rt::Sprite> content;
    rt::Ref<rt::Sprite> button;
    rt::Ref<TapScroller> scroller;
};

struct ThresholdCase {
    double dx, dy;
    bool vertical, horizontal;
    bool drags;
    double x, y;  // content position after the move
};

// A move of exactly 10 is no drag yet, 11 is. Once the drag starts the whole distance counts, so
// -11 puts the content at -11 and not at -1. A disabled axis stays put: (-11, -11) with the
// vertical axis off gives (-11, 0).
TEST_F(TapScrollerTest, DragStartsBeyondTheThresholdOnAnEnabledAxis) {
    const ThresholdCase cases[] = {
        {0, -10, true, true, false, 0, 0},     {0, -11, true, true, true, 0, -11},
        {-10, 0, true, true, false, 0, 0},     {-11, 0, true, true, true, -11, 0},
        {-11, 0, true, false, false, 0, 0},    {0, -11, false, true, false, 0, 0},
        {-11, -11, false, true, true, -11, 0},
    };
    for (const auto& c : cases) {
        // build() only adds to the stage, so the panel of the case before has to go first.
        stage->removeChildren();
        build(600, 600);
        scroller->useVertical = c.vertical;
        scroller->useHorizontal = c.horizontal;
        stage->pointerDown(150, 150);
        stage->pointerMove(150 + c.dx, 150 + c.dy);
        SCOPED_TRACE(testing::Message() << "move " << c.dx << "," << c.dy);
        EXPECT_EQ(scroller->dragging(), c.drags);
        EXPECT_DOUBLE_EQ(content->x(), c.x);
        EXPECT_DOUBLE_EQ(content->y(), c.y);
        stage->pointerUp(150 + c.dx, 150 + c.dy);
    }
}

TEST_F(TapScrollerTest, VerticalOnlyNeverMovesAcrossNorDrawsTheHorizontalBar) {
    build(600, 600);
    scroller->useHorizontal = false;
    stage->pointerDown(150, 150);
    // 100 across is far beyond the threshold, but on the disabled axis. The 50 upwards that follow
    // start the drag and move only y.
    stage->pointerMove(50, 150);
    EXPECT_FALSE(scroller->dragging());
    stage->pointerMove(50, 100);
    EXPECT_TRUE(scroller->dragging());
    EXPECT_DOUBLE_EQ(content->x(), 0);
    EXPECT_DOUBLE_EQ(content->y(), -50);
    frame();
    stage->pointerUp(50, 100);
    frame();
    // The content is twice as wide as the panel, so the bar is missing because its axis is off and
    // not because everything fits.
    EXPECT_TRUE(scroller->horizontalBar().graphics().empty());
    EXPECT_DOUBLE_EQ(content->x(), 0);
}

TEST_F(TapScrollerTest, PullPastTheTopRubberBandsAndComesBackByEightyPercent) {
    build(300, 600);
    frame();
    rt::Rect bar = scroller->verticalBar().graphics().bounds();
    // The panel's share of the content, as a length on the panel: 300 × 300 / 600.
    EXPECT_DOUBLE_EQ(bar.height, 150);
    EXPECT_DOUBLE_EQ(bar.width, 6);
    EXPECT_DOUBLE_EQ(scroller->verticalBar().x(), 290);

    stage->pointerDown(150, 100);
    stage->pointerMove(150, 200);
    EXPECT_DOUBLE_EQ(content->y(), 10);  // sqrt of the 100 past the top
    stage->pointerUp(150, 200);
    // After the release each frame keeps four fifths of the overshoot.
    std::vector<double> ys = framesY(12);
    EXPECT_DOUBLE_EQ(ys[0], 8);
    EXPECT_DOUBLE_EQ(ys[1], 6.4);
    EXPECT_DOUBLE_EQ(ys[2], 5.12);
    // 10 × 0.8^k: 1.07 at k = 10, then 0.86 snaps to 0.
    EXPECT_NEAR(ys[9], 10 * std::pow(0.8, 10), 1e-9);
    EXPECT_DOUBLE_EQ(ys[10], 0);
}

TEST_F(TapScrollerTest, GapPastTheBottomClosesByAFifthEachFrame) {
    build(300, 600);
    // The bottom is 300 - 600 = -300, so all 1600 of the move lie past it.
    content->setY(-300);
    stage->pointerDown(150, 290);
    stage->pointerMove(150, 290 - 1600);  // 40 past the bottom after the square root
    EXPECT_DOUBLE_EQ(content->y(), -340);
    frame();
    EXPECT_DOUBLE_EQ(scroller->verticalBar().y(), 170);  // 300 × 340 / 600
    stage->pointerUp(150, 290 - 1600);
    double expected = -340;
    for (int i = 0; i < 30 && content->y() != -300; ++i) {
        // The gap goes 40, 32, 25.6 and so on; once it is 1 or less it closes in one step. That
        // happens in the 18th frame, within the limit of 30, and lands on -300.
        double gap = -300 - expected;
        expected += gap > 1 ? gap / 5 : gap;
        frame();
        ASSERT_DOUBLE_EQ(content->y(), expected) << "frame " << i;
    }
    EXPECT_DOUBLE_EQ(content->y(), -300);
    std::vector<double> ys = framesY(2);
    EXPECT_DOUBLE_EQ(ys[1], -300);
}

TEST_F(TapScrollerTest, GlideDecaysByFivePercentAndTouchesReturnWhenItEnds) {
    build(300, 3000);
    content->setY(-100);
    // With the horizontal axis enabled the touches would return in the first frame after the
    // release, as the next test shows. Off, it leaves the vertical glide to decide.
    scroller->useHorizontal = false;
    stage->pointerDown(150, 150);
    stage->pointerMove(150, 120);
    stage->pointerMove(150, 100);  // last step -20
    frame();
    EXPECT_FALSE(content->mouseChildren());
    stage->pointerUp(150, 100);
    double before = content->y();
    std::vector<double> ys = framesY(3);
    // The glide starts with the last step of 20, not with the whole drag of 50.
    EXPECT_DOUBLE_EQ(before - ys[0], 20);
    EXPECT_DOUBLE_EQ(ys[0] - ys[1], 19);
    EXPECT_DOUBLE_EQ(ys[1] - ys[2], 18.05);
    EXPECT_FALSE(content->mouseChildren());
    // 20 × 0.95^k stays above 1 up to k = 58.
    ys = framesY(56);
    // 3 + 56 = 59 frames have run, k = 0 to 58, and the last step was about 1.02. The next would
    // be 0.97, which ends the glide.
    EXPECT_FALSE(content->mouseChildren());
    frame();
    EXPECT_TRUE(content->mouseChildren());
    double rest = content->y();
    frame();
    EXPECT_DOUBLE_EQ(content->y(), rest);
}

TEST_F(TapScrollerTest, RestingHorizontalAxisGivesTouchesBackAtOnce) {
    build(300, 3000);
    content->setY(-100);
    stage->pointerDown(150, 150);
    stage->pointerMove(150, 100);
    frame();
    EXPECT_FALSE(content->mouseChildren());
    stage->pointerUp(150, 100);
    // One frame is enough here: the content is as wide as the panel, so the enabled horizontal
    // axis is at rest, and that returns the touches although the last vertical step was -50.
    frame();
    EXPECT_TRUE(content->mouseChildren());
}

TEST_F(TapScrollerTest, HorizontalBarFadesInTenthsWhileGliding) {
    build(3000, 300);
    content->setX(-100);
    for (int i = 0; i < 10; ++i) {
        frame();  // resting: the bar fades out from full
    }
    // Alpha has to be 0 first, so that the two frames after the release count as a tenth each.
    EXPECT_DOUBLE_EQ(scroller->horizontalBar().alpha(), 0);
    stage->pointerDown(150, 150);
    EXPECT_DOUBLE_EQ(scroller->horizontalBar().graphics().bounds().width, 30);
    stage->pointerMove(100, 150);
    stage->pointerMove(70, 150);
    stage->pointerUp(70, 150);
    frame();
    frame();
    EXPECT_DOUBLE_EQ(scroller->horizontalBar().alpha(), 0.2);
    EXPECT_DOUBLE_EQ(scroller->horizontalBar().x(), 300 * -content->x() / 3000);
}

TEST_F(TapScrollerTest, PercentXPlacesTheContentAndReadsBack) {
    build(600, 300);
    stage->pointerDown(150, 150);
    stage->pointerMove(100, 150);
    // Half of the scrollable 600 - 300 is 150. Setting the position also ends the drag, although
    // the pointer is still down.
    scroller->setPercentX(0.5);
    EXPECT_DOUBLE_EQ(content->x(), -150);
    EXPECT_DOUBLE_EQ(scroller->percentX(), 0.5);
    EXPECT_FALSE(scroller->dragging());
    stage->pointerMove(20, 150);  // no longer followed
    EXPECT_DOUBLE_EQ(content->x(), -150);
}

TEST_F(TapScrollerTest, StoppedOrRemovedPanelIgnoresPresses) {
    build(300, 600);
    scroller->stop();
    stage->pointerDown(150, 150);
    stage->pointerMove(150, 50);
    EXPECT_DOUBLE_EQ(content->y(), 0);
    stage->pointerUp(150, 50);

    scroller->start();
    // Leaving the stage ends the listening as well, and adding the panel again does not bring it
    // back.
    stage->removeChild(scroller.get());
    stage->addChild(scroller);
    stage->pointerDown(150, 150);
    stage->pointerMove(150, 50);
    EXPECT_DOUBLE_EQ(content->y(), 0);
}

TEST_F(TapScrollerTest, MoveOverThePanelDoesNotReachTheStagesOtherListeners) {
    build(300, 600);
    int heard = 0;
    stage->addListener(rt::MouseEvent::MOUSE_MOVE, [&](rt::Event&) { ++heard; });
    stage->pointerDown(150, 150);
    stage->pointerMove(150, 100);
    // The panel keeps moves over itself from the stage's listener, which hears only the one at x =
    // 350.
    EXPECT_EQ(heard, 0);
    stage->pointerMove(350, 100);  // off the panel
    EXPECT_EQ(heard, 1);
}

}  // namespace
