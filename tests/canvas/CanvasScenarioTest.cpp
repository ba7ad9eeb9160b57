/*
 * Runs a table of small canvas scenarios, each drawing buttons or art on one or more layers,
 * pressing through the stage and then checking the pixels, the hit lookup and the log of handlers.
 * One parameterized test calls the function of each row with its own fixture, so a row starts on
 * an empty 60 by 60 canvas at factor 1 and shares nothing with the others. Within a row the order
 * of drawing matters, because what is drawn last at a spot decides what a press there reaches.
 */
#include <cmath>

#include "CanvasFixture.h"
#include "framework/Box.h"
#include "support/ImageCompare.h"

namespace {

using json = nlohmann::json;
using T = CanvasFixture;

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores. The function is a plain pointer, so the lambdas cannot
// capture and reach the fixture through their parameter.
struct Scenario {
    const char* name;
    void (*run)(T&);
};

// GoogleTest finds this by argument-dependent lookup and shows the scenario's name in its output
// instead of the raw bytes of the struct.
void PrintTo(const Scenario& scenario, std::ostream* os) {
    *os << scenario.name;
}

class CanvasScenarioTest : public CanvasFixture, public ::testing::WithParamInterface<Scenario> {};

TEST_P(CanvasScenarioTest, Behaves) {
    GetParam().run(*this);
}

const Scenario SCENARIOS[] = {
    {"IdsCountOnAcrossAClear",
     [](T& t) {
         CanvasBitmap& layer = t.canvas->layer();
         t.canvas->createBitmapButton(0, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE));
         t.canvas->createBitmapButton(20, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE));
         // Ids count up from a fixed base: the first button has 0xFF000002 and the second
         // 0xFF000003.
         EXPECT_EQ(layer.getBtnFromPoint(5, 5)->id, 0xFF000001u + 1);
         EXPECT_EQ(layer.getBtnFromPoint(25, 5)->id, 0xFF000001u + 2);
         t.canvas->clear();
         // The third button gets base plus 3 although the canvas is empty again, so the count
         // belongs to the layer's life and not to its present content.
         t.canvas->createBitmapButton(40, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE));
         EXPECT_EQ(layer.getBtnFromPoint(45, 5)->id, 0xFF000001u + 3);
         EXPECT_FALSE(layer.getBtnFromPoint(5, 5)) << "a dropped id matches nothing";
         EXPECT_FALSE(layer.getBtnFromPoint(55, 55)) << "nothing was drawn there";
     }},
    {"ArtOverPartOfAButtonBlocksOnlyThatPart",
     [](T& t) {
         // The button spans x 0 to 19 and the art x 10 to 29. A press at x 15 therefore meets the
         // art and one at x 5 the button.
         t.canvas->createBitmapButton(0, 0, T::solid(20, 20, T::RED), T::solid(20, 20, T::BLUE),
                                      t.logs("a"));
         t.canvas->drawBitmap(10, 0, *T::solid(20, 20, T::GREEN));
         t.tap(15, 5);
         EXPECT_TRUE(t.log.empty());
         EXPECT_EQ(t.pixel(5, 5), T::RED) << "the covered press shows no down look";
         t.tap(5, 5);
         // A button laid over earlier art takes presses over its whole rectangle.
         t.canvas->drawBitmap(0, 30, *T::solid(20, 20, T::GREEN));
         t.canvas->createBitmapButton(0, 30, T::solid(20, 20, T::RED), T::solid(20, 20, T::BLUE),
                                      t.logs("b"));
         // The last pixel of the button, which runs from (0, 30) to (19, 49). The green art lies
         // below it there and takes nothing.
         t.tap(19, 49);
         EXPECT_EQ(t.log, (std::vector<std::string>{"a()", "b()"}));
     }},
    {"HiddenLayerTwoTakesThePressAtASharedSpot",
     [](T& t) {
         CanvasBitmap& one = t.canvas->addLayer(1);
         CanvasBitmap& two = t.canvas->addLayer(2);
         one.createBitmapButton(0, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::GREEN),
                                t.logs("one"));
         two.createBitmapButton(0, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE),
                                t.logs("two"));
         two.setVisible(false);
         // Press and release are split so that the down look can be read while the button is held.
         t.stage->pointerDown(5, 5);
         EXPECT_EQ(t.log, (std::vector<std::string>{"two()"}));
         EXPECT_EQ(t.pixel(5, 5, 2), T::BLUE) << "layer 2's down look, drawn unseen";
         EXPECT_EQ(t.pixel(5, 5, 1), T::RED);
         EXPECT_EQ(t.canvas->selectedCanvas(), &two);
         t.stage->pointerUp(5, 5);
         EXPECT_EQ(t.pixel(5, 5, 2), T::RED);
     }},
    {"ALayerWithTheMouseFlagOffLetsPressesThrough",
     [](T& t) {
         t.canvas->createBitmapButton(0, 0, T::solid(20, 20, T::RED), T::solid(20, 20, T::BLUE),
                                      t.logs("below"));
         // The third argument is the mouse flag. Neither the panel's art nor its button may take a
         // press, so the tap at (5, 5) reaches the button on layer 0 through the green.
         CanvasBitmap& panel = t.canvas->addLayer(1, true, false);
         panel.drawBitmap(0, 0, *T::solid(30, 30, T::GREEN));
         panel.createBitmapButton(40, 40, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE),
                                  t.logs("panel"));
         t.tap(5, 5);
         t.tap(45, 45);
         EXPECT_EQ(t.log, (std::vector<std::string>{"below()"}));
         EXPECT_EQ(t.pixel(45, 45, 1), T::RED) << "the panel's own button never goes down";
     }},
    {"DataIsPassedOnlyWhenTruthy",
     [](T& t) {
         // Zero, an empty string, false, null and NaN count as no data, and the handler then gets
         // the empty alternative. An empty JSON object is truthy and is passed on, as is a
         // negative number.
         const std::pair<EventData, std::string> cases[] = {
             {0, "()"},
             {std::string(), "()"},
             {json(false), "()"},
             {json(nullptr), "()"},
             {std::nan(""), "()"},
             {-1, "(-1)"},
             {json::object(), "({})"},
             {std::string("x"), "('x')"},
         };
         int x = 0;
         for (const auto& [data, expected] : cases) {
             t.log.clear();
             // The empty log name leaves just the described data in the log. Buttons 6 wide at
             // steps of 7 keep a gap of one pixel, and the eighth starts at 49 and still fits the
             // canvas of 60.
             t.canvas->createBitmapButton(x, 0, T::solid(6, 6, T::RED), T::solid(6, 6, T::BLUE),
                                          t.logs(""), data);
             t.tap(x + 3, 3);
             EXPECT_EQ(t.log, (std::vector<std::string>{expected})) << T::describe(data);
             x += 7;
         }
     }},
    {"AToggleDownPressedAgainRunsAgainAndStaysDown",
     [](T& t) {
         // The last two arguments make this a toggle in group 5. A second press does not switch it
         // off, yet its handler runs again.
         t.canvas->createBitmapButton(0, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE),
                                      t.logs("t"), {}, true, 5);
         t.tap(5, 5);
         EXPECT_EQ(t.pixel(5, 5), T::BLUE);
         t.tap(5, 5);
         EXPECT_EQ(t.pixel(5, 5), T::BLUE);
         EXPECT_EQ(t.log, (std::vector<std::string>{"t()", "t()"}));
     }},
    {"PressingAGroupMemberCopiesTheOthersUpLookBack",
     [](T& t) {
         // Grey underneath tells three outcomes apart at x 7, the transparent half of A's up look:
         // blue while A is down, grey if the up look were blended over the background, and clear
         // if it is copied.
         t.canvas->drawBitmap(0, 0, *T::solid(60, 60, T::GREY));
         // The final true starts A in its down look without running its handler, which is why the
         // log at the end holds only B.
         t.canvas->createBitmapButtonP(PointM(0, 0), T::halfSolid(10, 10, T::RED),
                                       T::solid(10, 10, T::BLUE), t.logs("A"), {}, true, 12, true);
         t.canvas->createBitmapButtonP(PointM(20, 0), T::halfSolid(10, 10, T::RED),
                                       T::solid(10, 10, T::BLUE), t.logs("B"), {}, true, 12);
         EXPECT_EQ(t.pixel(7, 5), T::BLUE) << "A starts selected";
         EXPECT_EQ(t.pixel(27, 5), T::GREY);
         // Pressing B puts A back up. The copy replaces A's whole rectangle, so its transparent
         // half also wipes out the grey that was there before.
         t.tap(25, 5);
         EXPECT_EQ(t.pixel(2, 5), T::RED);
         EXPECT_EQ(t.pixel(7, 5), T::CLEAR) << "copied, transparent part included";
         EXPECT_EQ(t.pixel(27, 5), T::BLUE) << "B stays down after its release";
         EXPECT_EQ(t.log, (std::vector<std::string>{"B()"}));
     }},
    {"ALockedGroupSwallowsThePress",
     [](T& t) {
         t.canvas->createBitmapButton(0, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE),
                                      t.logs("below"));
         CanvasBitmap& top = t.canvas->addLayer(1);
         top.createBitmapButton(0, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::GREEN),
                                t.logs("locked"), {}, true, 3);
         // The locked button still takes the press: its own handler stays silent, and the button
         // below on layer 0 does not get the press either.
         top.lockGroup(3);
         t.tap(5, 5);
         EXPECT_TRUE(t.log.empty());
         EXPECT_EQ(t.pixel(5, 5, 1), T::RED);
         EXPECT_EQ(t.pixel(5, 5, 0), T::RED);
         top.unlockGroup(3);
         t.tap(5, 5);
         EXPECT_EQ(t.log, (std::vector<std::string>{"locked()"}));
     }},
    {"GroupCallsChainOnLayerZeroAndCleaningUnlocks",
     [](T& t) {
         // The canvas forwards the call to layer 0 and returns that layer, so the second lock is
         // made on the layer itself. Both locks come before any button exists and still hold for
         // the buttons added afterwards.
         EXPECT_EQ(&t.canvas->lockGroup(2).lockGroup(3), &t.canvas->layer());
         t.canvas->createBitmapButton(0, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE),
                                      t.logs("two"), {}, true, 2);
         t.canvas->createBitmapButton(20, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE),
                                      t.logs("three"), {}, true, 3);
         t.tap(5, 5);
         t.tap(25, 5);
         EXPECT_TRUE(t.log.empty());
         // Cleaning group 2 lifts its lock alone. Group 3 stays locked, so only the first of the
         // next two taps is logged.
         t.canvas->cleanGroup(2);
         t.tap(5, 5);
         t.tap(25, 5);
         EXPECT_EQ(t.log, (std::vector<std::string>{"two()"}));
     }},
    {"AReleaseOutsideTheCanvasRestoresTheSavedPixels",
     [](T& t) {
         t.canvas->drawBitmap(0, 0, *T::solid(60, 60, T::GREY));
         // The up look is transparent from x 5 on, so the background shows at x 7 before the press
         // and has to be there again after the release.
         t.canvas->createBitmapButton(0, 0, T::halfSolid(10, 10, T::RED), T::solid(10, 10, T::BLUE),
                                      t.logs("b"));
         t.stage->pointerDown(5, 5);
         EXPECT_EQ(t.pixel(7, 5), T::BLUE);
         EXPECT_EQ(t.log, (std::vector<std::string>{"b()"})) << "the press acts at once";
         // This point is on the 100 by 100 stage but outside the 60 by 60 canvas, so the held
         // button must be let go although the release does not land on the canvas. Grey at x 7
         // shows that the pixels from before the press came back, background included.
         t.stage->pointerUp(95, 95);
         EXPECT_EQ(t.pixel(2, 5), T::RED);
         EXPECT_EQ(t.pixel(7, 5), T::GREY);
     }},
    {"AHandlerThatClearsAndRedrawsKeepsTheNewDrawing",
     [](T& t) {
         // Runs in the middle of a press and removes the very button being held. The release that
         // follows must not paint that button's old look over the green art drawn here.
         auto redraw = [&t](const EventData&) {
             t.canvas->clear();
             t.canvas->drawBitmap(0, 0, *T::solid(10, 10, T::GREEN));
             t.canvas->createBitmapButton(20, 0, T::solid(10, 10, T::RED),
                                          T::solid(10, 10, T::BLUE), t.logs("late"), {}, true, 4);
             t.canvas->lockGroup(4);
         };
         t.canvas->createBitmapButton(0, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE),
                                      redraw);
         t.tap(5, 5);
         EXPECT_EQ(t.pixel(5, 5), T::GREEN) << "the release restored nothing";
         // The button made inside the handler was locked there too. Red pixels and an empty log
         // show that the lock outlived the press that set it.
         t.tap(25, 5);
         EXPECT_EQ(t.pixel(25, 5), T::RED);
         EXPECT_TRUE(t.log.empty());
     }},
    {"AHandlerThatLocksItsGroupKeepsTheButtonHeld",
     [](T& t) {
         // The button names no group, and locking group 0 still reaches it. The lock falls between
         // press and release, so the release leaves the down look in place.
         auto lock = [&t](const EventData&) { t.canvas->lockGroup(0); };
         t.canvas->createBitmapButton(0, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE),
                                      lock);
         t.tap(5, 5);
         EXPECT_EQ(t.pixel(5, 5), T::BLUE) << "not given back at the release";
     }},
    {"WithoutSavedPixelsTheReleaseBlendsTheUpLook",
     [](T& t) {
         // Replaces layer 0 by one whose second argument turns off the saving of pixels. With
         // nothing to put back, the release draws the up look over the down look, and blue remains
         // where the up look is transparent.
         CanvasBitmap& layer = t.canvas->addLayer(0, false);
         layer.createBitmapButton(0, 0, T::halfSolid(10, 10, T::RED), T::solid(10, 10, T::BLUE));
         t.tap(5, 5);
         EXPECT_EQ(t.pixel(2, 5), T::RED);
         EXPECT_EQ(t.pixel(7, 5), T::BLUE) << "the down look shows through the up look";
     }},
    {"AfterAClearPressesFallThroughWhereButtonsWereNotWhereArtWas",
     [](T& t) {
         t.canvas->createBitmapButton(0, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE),
                                      t.logs("below"));
         t.canvas->createBitmapButton(30, 0, T::solid(10, 10, T::RED), T::solid(10, 10, T::BLUE),
                                      t.logs("under art"));
         CanvasBitmap& top = t.canvas->addLayer(1);
         top.createBitmapButton(0, 0, T::solid(10, 10, T::GREEN), T::solid(10, 10, T::GREEN),
                                t.logs("dropped"));
         top.drawBitmap(30, 0, *T::solid(10, 10, T::GREEN));
         // Clearing treats the two spots differently although both end up transparent. Where the
         // button was, the press now falls through to layer 0. Where plain art was, the layer
         // still takes it, so the handler named under art does not run.
         top.clear();
         EXPECT_EQ(t.pixel(5, 5, 1), T::CLEAR);
         t.tap(5, 5);
         t.tap(35, 5);
         EXPECT_EQ(t.log, (std::vector<std::string>{"below()"}));
     }},
    {"AddingALayerTwiceUnderOneKeyKeepsTheSecond",
     [](T& t) {
         // The reference keeps the first layer alive once the canvas lets go of it. Without it the
         // parent check below could read a destroyed object.
         rt::Ref<CanvasBitmap> first(&t.canvas->addLayer(2));
         CanvasBitmap& second = t.canvas->addLayer(2);
         EXPECT_EQ(&t.canvas->layer(2), &second);
         EXPECT_EQ(first->parent(), nullptr);
         // The two children are layer 0, which the canvas has from the start, and the second layer
         // under key 2.
         EXPECT_EQ(t.canvas->numChildren(), 2);
         EXPECT_EQ(t.canvas->getChildAt(1), &second);
     }},
    {"PFormsTakeThePositionAndTheArtGivesTheSize",
     [](T& t) {
         // The position 10.7 is cut to 10, not rounded to 11, and the 10 by 10 size in the point
         // is ignored. The art makes the button cover x 10 to 39 and y 10 to 29, so x 39 hits and
         // x 40 misses.
         t.canvas->createBitmapButtonP(PointM(10.7, 10, 10, 10), T::solid(30, 20, T::RED),
                                       T::solid(30, 20, T::BLUE), t.logs("p"));
         CanvasBitmap& layer = t.canvas->layer();
         EXPECT_FALSE(layer.getBtnFromPoint(9, 15));
         EXPECT_TRUE(layer.getBtnFromPoint(39, 29));
         EXPECT_FALSE(layer.getBtnFromPoint(40, 29));
         t.tap(35, 25);
         EXPECT_EQ(t.log, (std::vector<std::string>{"p()"}));
     }},
    {"ADisplayObjectIsDrawnAtItsOwnSizeAndNoneDrawsNothing",
     [](T& t) {
         auto box = rt::make<Box>(20, 10, 0x00FF00);
         box->setPosition(30, 30);
         // The box is 20 by 10, so drawn at (5, 5) its last pixel is (24, 14). Its own position of
         // (30, 30) would have coloured (35, 35).
         t.canvas->drawSprite(5, 5, box.get());
         t.canvas->drawSprite(0, 40, nullptr);
         CanvasBitmap& layer = t.canvas->layer();
         EXPECT_EQ(t.pixel(5, 5), T::GREEN);
         EXPECT_EQ(t.pixel(24, 14), T::GREEN);
         EXPECT_EQ(t.pixel(35, 35), T::CLEAR) << "its own position is not applied";
         ASSERT_TRUE(layer.getBtnFromPoint(24, 14));
         EXPECT_EQ(layer.getBtnFromPoint(24, 14)->id, 0u) << "art: the empty placeholder";
         EXPECT_FALSE(layer.getBtnFromPoint(25, 5));
         EXPECT_FALSE(layer.getBtnFromPoint(0, 40));
     }},
    {"ACoverSheetFillsLayersWiderAndTallerThanItsOwnShape",
     [](T& t) {
         // The step background, 320 by 480: a 3:4 layer, a 9:16 one and its own 2:3.
         for (const auto& [width, height] :
              {std::pair{360, 480}, std::pair{320, 569}, std::pair{320, 480}}) {
             // Builds a new stage and canvas for each shape. The 320 by 480 shape must stay last,
             // since the comparison after the loop reads the canvas left by the final pass.
             t.useFactor(1, width, height, width, height);
             t.canvas->drawSheetCover(R::warnUpBg);
             CanvasBitmap& layer = t.canvas->layer();
             for (const auto& [x, y] :
                  {std::pair{0, 0}, std::pair{width - 1, 0}, std::pair{0, height - 1},
                   std::pair{width - 1, height - 1}}) {
                 // The top byte is alpha, so each corner must be fully opaque. Drawn unscaled, the
                 // sheet would leave x 359 of the first shape and y 568 of the second empty.
                 EXPECT_EQ(t.pixel(x, y) >> 24, 0xFFu)
                     << width << "x" << height << " at " << x << "," << y;
                 ASSERT_TRUE(layer.getBtnFromPoint(x, y));
                 EXPECT_EQ(layer.getBtnFromPoint(x, y)->id, 0u) << "art";
             }
         }
         auto asCut = rt::make<CanvasControl>(320, 480);
         asCut->drawSheet(0, 0, R::warnUpBg);
         // Zero tolerance allows no resampling at all: on its own shape, covering must give the
         // same pixels as the plain cut.
         const test_support::ImageDifference difference = test_support::compareImages(
             t.canvas->layer().pixels(), asCut->layer().pixels(), {.tolerance = 0});
         EXPECT_EQ(difference.differing, 0) << "on its own shape the sheet is drawn unscaled";
     }},
};

// Names each test after its row, so a single scenario can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Canvas, CanvasScenarioTest, ::testing::ValuesIn(SCENARIOS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
