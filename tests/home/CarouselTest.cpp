// The carousel: swipes move the selection within the three modes, taps on any item start its
// mode, and items take presses only once their picture is in.

#include <cmath>
#include <limits>

#include "framework/StagePixels.h"
#include "home/HomeFixture.h"
#include "runtime/core/Ease.h"
#include "support/Screen.h"
#include "view/sections/home/ItemMenu.h"

namespace home_test {
namespace {

using test_support::Screen;

class CarouselTest : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        arriveHome();
    }

    const Menu& menu() { return *home().menu(); }
    /// Item `id`'s scale once its tweens are done.
    double scaleOf(int id) { return menu().itemAt(id).container().scaleX(); }

    /// A press and a release `dx`, `dy` stage pixels away on the point of item `id` that is
    /// `fromCentre` pixels right of its picture's centre.
    void tapItem(int id, double dx = 0, double dy = 0, double fromCentre = 0) {
        const rt::Point centre = menu().itemAt(id).localToGlobal({0, 0});
        host().press(centre.x + fromCentre, centre.y);
        host().release(centre.x + fromCentre + dx, centre.y + dy);
    }
};

// At 320 x 480 the band runs from y 75 to 225 and the middle item's picture is drawn at half
// its size, so a stage pixel is two picture units there.

TEST_F(CarouselTest, SwipesMoveTheSelectionAndStopAtTheEnds) {
    const std::vector<EventData>& swipes = record(ZulmoEvent::MENU_SWIPE);
    struct Step {
        double fromX;
        double toX;
        int selected;
    };
    // Left selects the next item to the right; at either end the selection stays and is
    // announced all the same.
    const std::vector<Step> steps{
        {250, 150, 3}, {250, 150, 3}, {100, 200, 2}, {100, 200, 1}, {100, 200, 1}, {250, 150, 2},
    };
    for (const Step& s : steps) {
        swipe(s.fromX, s.toX);
        step(700);
        EXPECT_EQ(home().direction(), s.selected);
        EXPECT_EQ(menu().activeItem(), s.selected);
        ASSERT_FALSE(swipes.empty());
        EXPECT_EQ(swipes.back(), EventData(s.selected));
        EXPECT_DOUBLE_EQ(menu().x(), -(s.selected - 2) * 160.0);
        for (int id = 1; id <= 3; ++id) {
            EXPECT_DOUBLE_EQ(scaleOf(id), id == s.selected ? 0.5 : 0.25) << "item " << id;
        }
    }
    EXPECT_EQ(swipes.size(), steps.size());
}

TEST_F(CarouselTest, TheSlideAndTheScalesTakeSixtyFiveHundredths) {
    swipe(250, 150);
    step(300);
    EXPECT_GT(menu().x(), -160);
    EXPECT_LT(menu().x(), 0);
    EXPECT_GT(scaleOf(3), 0.25);
    EXPECT_LT(scaleOf(3), 0.5);
    step(400);
    EXPECT_DOUBLE_EQ(menu().x(), -160);
    EXPECT_DOUBLE_EQ(scaleOf(2), 0.25);
}

TEST_F(CarouselTest, ASwipeWithoutOffsetKeepsTheSelectionSilently) {
    const std::vector<EventData>& swipes = record(ZulmoEvent::MENU_SWIPE);
    home().onSwipe(0);
    home().onSwipe(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(home().direction(), 2);
    EXPECT_TRUE(swipes.empty());
    home().onSwipe(-0.5);
    EXPECT_EQ(home().direction(), 3);
}

TEST_F(CarouselTest, TheSelectionIsKeptWhileAwayAndSwipesAreHeardOnlyAtHome) {
    const std::vector<EventData>& swipes = record(ZulmoEvent::MENU_SWIPE);
    swipe(100, 200);
    step(700);
    go("profile", SectionDirection::LEFT);
    home().menu()->gesture().swiped.dispatch(-100);
    EXPECT_EQ(swipes.size(), 1u);

    go("home", SectionDirection::RIGHT);
    EXPECT_EQ(home().direction(), 1);
    EXPECT_EQ(menu().activeItem(), 1);
    EXPECT_DOUBLE_EQ(menu().x(), 160);
    swipe(250, 150);
    EXPECT_EQ(swipes.size(), 2u);
    EXPECT_EQ(home().direction(), 2);
}

TEST_F(CarouselTest, OnlyAReleaseWithinTwentyPictureUnitsOnBothAxesIsATap) {
    const std::vector<EventData>& clicks = record(ZulmoEvent::MENU_CLICK);
    struct Release {
        double dx;
        double dy;
        bool tap;
    };
    const std::vector<Release> releases{
        {0, 0, true},   {9.5, 0, true}, {0, -9.5, true}, {9.5, 9.5, true},
        {10, 0, false}, {0, 10, false}, {-10, 0, false}, {3, -10, false},
    };
    for (const Release& r : releases) {
        const std::size_t before = clicks.size();
        tapItem(2, r.dx, r.dy);
        EXPECT_EQ(clicks.size() - before, r.tap ? 1u : 0u) << r.dx << ", " << r.dy;
        // Each tap leaves for the quiz screen; come back for the next.
        step(600);
        if (CORE::getCurrentSectionPath() == "quiz") {
            go("home", SectionDirection::RIGHT);
        }
    }
}

TEST_F(CarouselTest, ATapOnASideItemStartsItsModeWithoutMovingTheSelection) {
    const std::vector<EventData>& clicks = record(ZulmoEvent::MENU_CLICK);
    const std::vector<EventData>& swipes = record(ZulmoEvent::MENU_SWIPE);
    // Only the inner half of item 1 shows inside the band.
    tapItem(1, 0, 0, 10);
    EXPECT_EQ(clicks, std::vector<EventData>{EventData(1)});
    EXPECT_EQ(Game::currGameType, 1);
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "quiz");
    EXPECT_EQ(CORE::backSection, std::vector<std::string>{"home"});

    // The back key leaves the quiz screen for home, the carousel as it was.
    host().key(rt::KeyboardEvent::BACK);
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
    EXPECT_EQ(home().direction(), 2);
    EXPECT_TRUE(swipes.empty());

    tapItem(3, 0, 0, -10);
    EXPECT_EQ(Game::currGameType, 3);
}

// On the phones the screen's content is scaled; the carousel still moves on whole stage
// pixels along its eased curve, and its settled pictures show one to one on whole pixels,
// drawn while they change size from copies resampled by no less than three quarters (where
// the drawing library's smoothing stays bilinear).
class WholePixelCarouselTest : public HomeFixture, public testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        startOn(GetParam().width, GetParam().height);
        arriveHome();
    }
    const Menu& menu() { return *home().menu(); }

    static bool wholeTranslation(const rt::Matrix& m) {
        return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::round(m.tx) &&
               m.ty == std::round(m.ty);
    }
    void expectPicturesOneToOne() {
        for (int id = 1; id <= 3; ++id) {
            const rt::Matrix m = StagePixels::toStage(menu().itemAt(id).shown());
            EXPECT_TRUE(wholeTranslation(m))
                << "item " << id << ": " << m.a << " " << m.tx << " " << m.ty;
        }
    }
};

TEST_P(WholePixelCarouselTest, SwipesMoveOnWholePixelsAndSettledPicturesShowOneToOne) {
    ASSERT_NE(Device::ratio, 1);
    expectPicturesOneToOne();
    const double step = menu().offset() * Device::ratio;
    // Left, left again (stays at the end, the scales already there), then right.
    const std::vector<std::pair<double, double>> swipes{{0, -step}, {-step, -step}, {-step, 0}};
    for (const auto& [from, to] : swipes) {
        swipe(GetParam().width * 0.8, GetParam().width * 0.4);
        if (to > from) {
            swipe(GetParam().width * 0.4, GetParam().width * 0.8);
        }
        const rt::Millis start = rt::Clock::main().now();
        double last = from;
        for (int frame = 1; rt::Clock::main().now() - start < 700; ++frame) {
            this->step(17);
            const double t = std::min(
                1.0, double(rt::Clock::main().now() - start) / (Menu::SLIDE_SECONDS * 1000));
            const double eased = from + (to - from) * rt::applyEase(rt::Ease::CubicOut, t);
            // As the compositor composes it.
            const double x = StagePixels::toStage(menu()).tx;
            EXPECT_EQ(x, std::round(x)) << "frame " << frame;
            // Under a scale whose products skip some pixels, the next pixel it reaches.
            EXPECT_LT(std::abs(x - eased), 1.5) << "frame " << frame;
            EXPECT_GE((x - last) * (to - from), 0) << "frame " << frame << " went back";
            last = x;
            for (int id = 1; id <= 3; ++id) {
                EXPECT_GE(StagePixels::toStage(menu().itemAt(id).shown()).a, 0.75)
                    << "frame " << frame << " item " << id;
            }
        }
        EXPECT_EQ(StagePixels::toStage(menu()).tx, to);
        expectPicturesOneToOne();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WholePixelCarouselTest,
                         testing::Values(Screen{720, 1280}, Screen{1080, 1920}),
                         test_support::ScreenName);

TEST(ItemMenuTest, AnItemTakesPressesOnlyOnceItsPictureIsIn) {
    rt::Clock::main().reset();
    rt::Package::setRoot(ZQ_PACKAGE_DIR);
    auto stage = rt::make<rt::Stage>(320, 480);
    auto loaded = rt::make<ItemMenu>(2, "PlayGameBG.png", 0.5);
    auto missing = rt::make<ItemMenu>(3, "noSuchPicture.png", 0.25);
    loaded->setPosition(160, 150);
    stage->addChild(loaded);
    stage->addChild(missing);
    EXPECT_FALSE(loaded->ready());
    EXPECT_FALSE(loaded->hasEventListener(rt::MouseEvent::MOUSE_DOWN));

    rt::Clock::main().advanceBy(1);
    EXPECT_TRUE(loaded->ready());
    EXPECT_TRUE(loaded->hasEventListener(rt::MouseEvent::MOUSE_DOWN));
    EXPECT_EQ(loaded->naturalWidth(), 300);
    EXPECT_EQ(loaded->naturalHeight(), 280);
    EXPECT_DOUBLE_EQ(loaded->container().scaleX(), 0.5);
    // Centred on the item.
    EXPECT_EQ(loaded->getBounds(nullptr), (rt::Rect{85, 80, 150, 140}));

    EXPECT_FALSE(missing->ready());
    EXPECT_TRUE(missing->picture().failed());
    EXPECT_FALSE(missing->hasEventListener(rt::MouseEvent::MOUSE_DOWN));
    rt::Clock::main().reset();
}

}  // namespace
}  // namespace home_test
