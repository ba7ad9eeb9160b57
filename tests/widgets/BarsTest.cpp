// The animated bars and the ring on the manual clock: the count-down's texts and signal, the
// answer mark, the ring's angles tick by tick and the level bar's level-up.

#include <cmath>

#include "framework/CanvasControl.h"
#include "model/UserModel.h"
#include "view/components/AnimatedDonut.h"
#include "view/components/BarScore.h"
#include "view/components/BarTimer.h"
#include "widgets/WidgetFixture.h"

namespace widgets_test {
namespace {

using BarsTest = WidgetFixture;

// The bar runs for 6 s after a 5 s delay, so it ends at 11 s. While it runs the label shows the
// remaining seconds rounded up: at 7.5 s, 3.5 s remain and it reads 4. During the delay it shows
// one more than the duration, 7.
TEST_F(BarsTest, BarTimerCountsTheSecondsDownAfterItsDelay) {
    auto bar = rt::make<BarTimer>(38, 300);
    stage->addChild(bar);
    std::vector<std::pair<rt::Millis, int>> signals;
    // The time is stored with the id, so the comparison below proves when the signal came, that it
    // carried the 9 given to animate(), and that it came once.
    bar->timeOutSignal.add(
        [&signals](int id) { signals.emplace_back(rt::Clock::main().now(), id); });

    bar->animate(6, 5, 9, "SECOND", "S");

    const std::vector<std::pair<rt::Millis, std::string>> texts{
        {0, "7 SECONDS"},    {2500, "7 SECONDS"},  {5500, "6 SECONDS"},  {6500, "5 SECONDS"},
        {7500, "4 SECONDS"}, {8500, "3 SECONDS"},  {9500, "2 SECONDS"},  {10500, "1 SECOND"},
        {10999, "1 SECOND"}, {11000, "0 SECONDS"}, {12000, "0 SECONDS"},
    };
    for (const auto& [time, text] : texts) {
        at(time);
        EXPECT_EQ(bar->label().text(), text) << "at " << time;
        EXPECT_EQ(signals.empty(), time < 11000) << "at " << time;
    }
    EXPECT_EQ(signals, (std::vector<std::pair<rt::Millis, int>>{{11000, 9}}));

    auto noDelay = rt::make<BarTimer>(38, 300);
    // Without a delay there is no extra second, and the text is set at once, before the clock
    // moves.
    noDelay->animate(6, 0, 1, "SECOND", "S");
    EXPECT_EQ(noDelay->label().text(), "6 SECONDS");
}

TEST_F(BarsTest, BarTimerStoppedAtTheAnswerKeepsItsTextAndMarksTheFill) {
    auto bar = rt::make<BarTimer>(38, 300);
    stage->addChild(bar);
    int signals = 0;
    bar->timeOutSignal.add([&signals](int) { ++signals; });
    bar->animate(6, 0, 3, "SECOND", "S");

    at(2500);
    const std::string shown = bar->label().text();
    // The width is copied because the fill goes on shrinking after stop(), while the marks must
    // keep the width it had at the answer.
    const double filled = bar->fill().width();
    EXPECT_DOUBLE_EQ(bar->stop(), 2.5);
    // The fill shrinks evenly from 244, so after 2.5 of 6 seconds about 142.3 is left.
    EXPECT_NEAR(filled, 244 * (1 - 2.5 / 6), 1e-9);
    EXPECT_EQ(bar->answerMark().width(), filled);
    EXPECT_TRUE(bar->answerMark().visible());

    bar->setWrong();
    EXPECT_FALSE(bar->answerMark().visible());
    EXPECT_TRUE(bar->wrongMark().visible());
    EXPECT_EQ(bar->wrongMark().width(), filled);

    // stop() freezes the label but not the fill.
    at(4000);
    EXPECT_EQ(bar->label().text(), shown);
    EXPECT_LT(bar->fill().width(), filled);

    // The result slides in and stays while the fill runs out.
    bar->setText("120 POINTS");
    // Midway through the slide the old text is still in the label, which has moved from its
    // resting height of 5.
    at(4200);
    EXPECT_EQ(bar->label().text(), shown);
    EXPECT_GT(bar->label().y(), 5);
    at(4350);
    // When the slide ends, the label takes over the new text at its resting place, and the second
    // label is emptied and put back at -42 for the next change.
    EXPECT_EQ(bar->label().text(), "120 POINTS");
    EXPECT_EQ(bar->label().y(), 5);
    EXPECT_EQ(bar->newLabel().text(), "");
    EXPECT_EQ(bar->newLabel().y(), -42);
    at(7000);
    EXPECT_EQ(bar->fill().width(), 0);
    EXPECT_EQ(bar->label().text(), "120 POINTS");
    // The fill has run out by now, but a stopped bar sends no time-out signal.
    EXPECT_EQ(signals, 0);
}

TEST_F(BarsTest, AnimatedDonutEasesByAQuarterEveryTwentySixMilliseconds) {
    auto ring = rt::make<AnimatedDonut>(PointM(60, 100, 120, 120));
    ring->reset();

    ring->animate(200, -1, 1);
    at(1025);
    EXPECT_EQ(ring->currAng(), 0);
    std::vector<int> angles;
    // The empty check makes the loop take its first tick even if the ring does not yet report that
    // it is running.
    for (rt::Millis tick = 1026; ring->running() || angles.empty(); tick += 26) {
        at(tick);
        angles.push_back(ring->currAng());
    }

    // Each step adds a quarter of the distance left and drops the fraction, and the next step
    // starts from that whole number: 0 + 200/4 = 50, then 50 + 150/4 = 87.5, kept as 87. From 195
    // the ring jumps straight to 200, since ever smaller quarters would stall short of the target.
    EXPECT_EQ(angles, (std::vector<int>{50, 87, 115, 136, 152, 164, 173, 179, 184, 188, 191, 193,
                                        194, 195, 200}));
    EXPECT_EQ(ring->ang(), 200);
}

class BarScoreTest : public WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // Ids run from 1 to 4. Level 1 spans 0 to 100 points and level 2 spans 100 to 300, which
        // gives the percentages in the tests.
        for (int points : {0, 100, 300, 600}) {
            MainModel::levels.emplace_back(nlohmann::json{
                {"id", static_cast<int>(MainModel::levels.size()) + 1}, {"points", points}});
        }
        setPlayer(1, 40);
        canvas = rt::make<CanvasControl>(320, 480);
        stage->addChild(canvas);
        bar = rt::make<BarScore>(*canvas, PointM(12, 400));
        stage->addChild(bar);
    }

    // This changes only the model; the bar follows when profileUpdated() is called.
    void setPlayer(int level, int score) {
        UserModel& user = *MainModel::instance().userModel;
        user.level = level;
        user.score = score;
    }

    std::string percent() const { return bar->percentLabel().text(); }

    rt::Ref<CanvasControl> canvas;
    rt::Ref<BarScore> bar;
};

TEST_F(BarScoreTest, ASecondUpdateWithTheSameProgressChangesNothing) {
    bar->profileUpdated();
    at(1500);
    // A score of 40 out of 100 fills 40% of the full width of 295, which is 118.
    EXPECT_EQ(bar->fill().width(), 118);
    EXPECT_EQ(percent(), "40%");
    EXPECT_EQ(bar->levelLine().text(), "LEVEL 1");

    bar->profileUpdated();
    // With the progress unchanged no new tween starts, so the bar does not run again.
    EXPECT_FALSE(rt::Tweener::main().isTweening(&bar->fill()));
    at(4000);
    EXPECT_EQ(bar->fill().width(), 118);
    EXPECT_EQ(percent(), "40%");
}

TEST_F(BarScoreTest, ALevelUpFillsTheBarPausesAndStartsTheNewLevel) {
    bar->profileUpdated();
    at(1500);
    setPlayer(2, 200);

    bar->profileUpdated();
    at(1500 + 1500);
    // The old level fills to the full 295 in 1.5 s, yet the text stops at 99%.
    EXPECT_EQ(bar->fill().width(), 295);
    EXPECT_EQ(percent(), "99%");
    // The full bar rests for half a second, and the level text changes only when that pause ends.
    at(1500 + 1999);
    EXPECT_EQ(bar->levelLine().text(), "LEVEL 1");
    at(1500 + 2000);
    EXPECT_EQ(bar->levelLine().text(), "LEVEL 2");
    EXPECT_EQ(bar->fill().width(), 0);
    EXPECT_EQ(percent(), "0%");
    EXPECT_EQ(bar->percentLabel().x(), 0);
    at(1500 + 3500);
    // A score of 200 lies 100 into the 200 points of level 2, so the fill stops at half of 295.
    EXPECT_DOUBLE_EQ(bar->fill().width(), 147.5);
    EXPECT_EQ(percent(), "50%");
}

}  // namespace
}  // namespace widgets_test
