// How the shared widgets look on both sheet resolutions: each scene drawn headless on a
// screen of 320 × 480 (f 1) and 640 × 960 (f 2) and compared with its golden image.

#include <fmt/format.h>

#include "framework/CanvasControl.h"
#include "framework/Colors.h"
#include "framework/TextFieldMobile.h"
#include "model/UserModel.h"
#include "support/Golden.h"
#include "support/Screen.h"
#include "view/components/AnimatedDonut.h"
#include "view/components/BarScore.h"
#include "view/components/BarTimer.h"
#include "view/components/Loading.h"
#include "view/components/NotificationBar.h"
#include "view/components/SimplePopUp.h"
#include "view/components/TopBar.h"
#include "widgets/WidgetFixture.h"

namespace widgets_test {
namespace {

using test_support::Screen;

// Draws each scene once per screen size, on a white ground with an empty canvas above it.
class WidgetsGoldenTest : public WidgetFixture, public testing::WithParamInterface<Screen> {
  protected:
    // Replaces the fixture's own set-up, so the screen is built once, at the parameter's size.
    void SetUp() override {
        useScreen(GetParam().width, GetParam().height);
        f = Device::f;
        // Added first so it lies under everything else and the image has no unpainted area.
        stage->addChild(rt::make<Box>(stage->stageWidth(), stage->stageHeight(), Colors::white));
        canvas = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
        stage->addChild(canvas);
    }

    void expectLooksLike(const std::string& scene) {
        // The design factor is part of the name, so each resolution has its own image, such as
        // widgets/loading_f1.
        EXPECT_MATCHES_GOLDEN(*renderStage(*stage), fmt::format("widgets/{}_f{}", scene, f));
    }

    /// A text of the screen in design units, as screens place theirs.
    void label(rt::DisplayObjectContainer* where, const std::string& style, const std::string& text,
               const PointM& area) {
        TextFieldMobile::setTextRect(where, style, text, area, false, true, true);
    }

    int f = 1;
    rt::Ref<CanvasControl> canvas;
};

TEST_P(WidgetsGoldenTest, LoadingOverlayWithAStatusLine) {
    // The bar and the text are drawn before the overlay is added, so the image shows how it covers
    // a filled screen.
    TopBar(*canvas, "home", TopBar::NONE);
    label(stage.get(), "popup", "Rankings of the month", PointM(20, 70, 280, 40));
    auto overlay = rt::make<Loading>();
    stage->addChild(overlay);
    overlay->show(true);
    overlay->setText("Fetching data");
    // Frames last 16 ms, as 1000/60 is a whole-number division, and the last one is cut to end on
    // the exact time: 37 x 16 = 592, then 600. The animations therefore meet the same steps in
    // each run.
    runTo(600);
    expectLooksLike("loading");
}

TEST_P(WidgetsGoldenTest, NotificationBarInEachStatus) {
    const std::vector<std::pair<int, std::string>> messages{
        {NotificationBar::ERROR, "Server connection was lost!"},
        {NotificationBar::SUCCESS, "Logged in as Guest!"},
        {NotificationBar::DEFAULT, "Warm up before the big match!"},
    };
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // The bar moves its own y when it slides, so each one sits in a row that holds its place
        // on the screen. With f 2 the rows are at 0, 120 and 240.
        auto row = rt::make<rt::Sprite>();
        row->setY(static_cast<double>(i) * 60 * f);
        stage->addChild(row);
        auto bar = rt::make<NotificationBar>();
        row->addChild(bar);
        bar->notify(messages[i].second, messages[i].first);
    }
    // Past the 700 ms slide in and well before the slide out, so the three bars are at rest.
    runTo(800);
    expectLooksLike("notification");
}

TEST_P(WidgetsGoldenTest, TopBarWithBackAndSettings) {
    TopBar(*canvas, "home", TopBar::SETTINGS);
    expectLooksLike("topbar");
}

TEST_P(WidgetsGoldenTest, SimplePopUpWithYesAndCancel) {
    TopBar(*canvas, "home", TopBar::NONE);
    // Id 5 only labels the announcements; the type and the button set decide the look.
    auto popup = rt::make<SimplePopUp>(5, PopUp::SIMPLE, PopUp::YES_CANCEL);
    stage->addChild(popup);
    // The text goes into the pop-up, not the stage, and is placed from the pop-up's own content
    // area.
    label(popup.get(), "popup-simple", "Do you really want to leave Zulmo Quiz?",
          popup->drawArea().add(20, 60, -40, -160));
    runTo(300);
    expectLooksLike("popup_simple");
}

TEST_P(WidgetsGoldenTest, LargePopUp) {
    TopBar(*canvas, "home", TopBar::NONE);
    // The base class is used directly and gets no button set, so the image covers the plain frame
    // and its text.
    auto popup = rt::make<PopUp>(1, PopUp::LARGE);
    stage->addChild(popup);
    label(popup.get(), "popup", "The referee is checking the score...",
          popup->drawArea().add(20, 40, -40, -240));
    runTo(300);
    expectLooksLike("popup_large");
}

TEST_P(WidgetsGoldenTest, LevelBarAtFortyPercent) {
    // Levels at 0 and 100 points put a score of 40 at 40 percent. They must be in place before
    // `profileUpdated` makes the bar read the profile.
    MainModel::levels.emplace_back(nlohmann::json{{"id", 1}, {"points", 0}});
    MainModel::levels.emplace_back(nlohmann::json{{"id", 2}, {"points", 100}});
    UserModel& user = *MainModel::instance().userModel;
    user.level = 1;
    user.score = 40;
    auto bar = rt::make<BarScore>(*canvas, PointM(12, 400));
    stage->addChild(bar);
    bar->profileUpdated();
    // Gives the bar time to fill before the image is taken.
    runTo(1600);
    expectLooksLike("barscore");
}

TEST_P(WidgetsGoldenTest, RingAtTwoHundredDegrees) {
    auto ring = rt::make<AnimatedDonut>(PointM(80, 140, 160, 160));
    stage->addChild(ring);
    ring->animate(200);
    runTo(1000);
    // Compares the image only once the ring has reached its angle; otherwise this failure names
    // the cause better than a differing picture would.
    ASSERT_EQ(ring->currAng(), 200);
    expectLooksLike("donut");
}

TEST_P(WidgetsGoldenTest, RunningQuestionBar) {
    const PointM place(38, 300);
    // The sheet picture goes on the canvas at the same place as the bar, which is added to the
    // stage later and so lies over it.
    canvas->drawSheetP(place, R::barraProgressoTimer);
    auto bar = rt::make<BarTimer>(place.ox, place.oy);
    stage->addChild(bar);
    bar->animate(6, 0, 1, "SECOND", "S");
    // Stops while the bar is still running, so the image depends on the frame steps: 156 of 16 ms
    // make 2496, then a last one of 4.
    runTo(2500);
    expectLooksLike("bartimer");
}

INSTANTIATE_TEST_SUITE_P(Screens, WidgetsGoldenTest,
                         testing::Values(Screen{320, 480}, Screen{640, 960}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             // Index 0 gives F1 and index 1 gives F2, in step with the design
                             // factors of the two screens.
                             return fmt::format("F{}", info.index + 1);
                         });

// Kept apart from the scenes above because it runs on more screens and needs no canvas.
class NotificationHintGoldenTest : public WidgetFixture,
                                   public testing::WithParamInterface<Screen> {};

// The longest message the game shows, on the phone sizes and a tablet.
TEST_P(NotificationHintGoldenTest, TheFirstRunHintFitsTheBar) {
    // The fixture has already set up 320 x 480; this starts afresh on the size under test.
    useScreen(GetParam().width, GetParam().height);
    stage->addChild(rt::make<Box>(stage->stageWidth(), stage->stageHeight(), Colors::white));
    auto bar = rt::make<NotificationBar>();
    stage->addChild(bar);
    bar->notify(MainModel::instance().getText(39));
    runTo(800);
    // Named by size rather than by design factor, because several of these screens share one: 360
    // x 640 and 1080 x 1920 both have 2.
    EXPECT_MATCHES_GOLDEN(*renderStage(*stage), fmt::format("widgets/notification_hint_{}x{}",
                                                            GetParam().width, GetParam().height));
}

INSTANTIATE_TEST_SUITE_P(Screens, NotificationHintGoldenTest,
                         testing::Values(Screen{320, 480}, Screen{360, 640}, Screen{720, 1280},
                                         Screen{1080, 1920}, Screen{1536, 2048}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             // Test names must be unique and without punctuation, hence the size
                             // written as in s360x640.
                             return fmt::format("s{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace widgets_test
