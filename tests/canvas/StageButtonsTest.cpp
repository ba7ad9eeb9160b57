// A canvas button is listed exactly when a press at its centre now reaches it.

#include "CanvasFixture.h"
#include "framework/StageButtons.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

namespace {

using T = CanvasFixture;

/// A 30 by 30 sprite at (10, 10) on top of the stage: over the button's centre (20, 20).
rt::Ref<rt::Sprite> coverOnTop(T& t) {
    // The caller gets the cover back so that a scene can move or hide it after it is on the stage.
    auto cover = rt::make<rt::Sprite>();
    // Being half transparent does not matter: the filled shape still takes the press.
    cover->graphics().beginFill(0x000000, 0.5);
    cover->graphics().drawRect(10, 10, 30, 30);
    t.stage->addChild(cover);
    return cover;
}

// One arrangement laid over the same button, with the outcome expected from it.
struct Scene {
    const char* what;
    void (*arrange)(T&);
    /// Buttons listed, and whether a tap at the centre runs a handler.
    std::size_t listed;
    // Kept apart from the count because the two can differ: two buttons may be listed at one spot
    // while a tap still runs a single handler.
    bool pressed;
};

void PrintTo(const Scene& scene, std::ostream* out) {
    *out << scene.what;
}

class StageButtonsTest : public CanvasFixture, public ::testing::WithParamInterface<Scene> {};

// The list is taken before the tap, so it describes the stage as the press will find it. The exact
// log size also catches a press that runs two handlers.
TEST_P(StageButtonsTest, AButtonIsListedWhenAPressAtItsCentreReachesIt) {
    // The button covers (10, 10) to (30, 30) of the canvas at the stage's top left corner.
    canvas->createBitmapButton(10, 10, solid(20, 20, RED), solid(20, 20, BLUE), logs("button"));
    GetParam().arrange(*this);
    EXPECT_EQ(StageButtons::list(*stage).size(), GetParam().listed);
    tap(20, 20);
    EXPECT_EQ(log.size(), GetParam().pressed ? 1u : 0u);
}

// In the moved scenes the numbers decide. A cover at x 15 spans 25 to 55 and leaves the centre at
// 20 free, and a canvas at x 85 puts the centre at 105, past the stage's width of 100.
const Scene SCENES[] = {
    {"nothing over it", [](T&) {}, 1, true},
    {"a pop-up or bar above the canvas takes the press", [](T& t) { coverOnTop(t); }, 0, false},
    {"a label above it with touch input off lets the press through",
     [](T& t) {
         auto label = rt::make<rt::TextField>();
         label->setText("PLAY");
         label->setPosition(10, 10);
         label->setMouseEnabled(false);
         t.stage->addChild(label);
     },
     1, true},
    {"a cover beside the centre leaves it reachable", [](T& t) { coverOnTop(t)->setX(15); }, 1,
     true},
    {"a hidden cover takes nothing", [](T& t) { coverOnTop(t)->setVisible(false); }, 1, true},
    {"the canvas slid so far that the centre is off the stage", [](T& t) { t.canvas->setX(85); }, 0,
     false},
    {"art on a higher layer takes presses over the button",
     [](T& t) { t.canvas->addLayer(1).drawBitmap(0, 0, *T::solid(40, 40, T::GREEN)); }, 0, false},
    {"a higher layer with its mouse flag off blocks nothing",
     [](T& t) { t.canvas->addLayer(1, true, false).drawBitmap(0, 0, *T::solid(40, 40, T::GREEN)); },
     1, true},
    {"a hidden higher layer's button holds the handler of the shown look",
     [](T& t) {
         CanvasBitmap& hidden = t.canvas->addLayer(1);
         hidden.createBitmapButton(10, 10, T::solid(20, 20, T::GREEN), T::solid(20, 20, T::BLUE),
                                   t.logs("hidden"));
         hidden.setVisible(false);
     },
     2, true},
    {"a hidden higher layer's art takes the press for nothing",
     [](T& t) {
         // Hiding the layer does not free the spot. The art has no handler, so the visible button
         // below is neither listed nor run.
         CanvasBitmap& hidden = t.canvas->addLayer(1);
         hidden.drawBitmap(0, 0, *T::solid(40, 40, T::GREEN));
         hidden.setVisible(false);
     },
     0, false},
};

INSTANTIATE_TEST_SUITE_P(Scenes, StageButtonsTest, ::testing::ValuesIn(SCENES));

}  // namespace
