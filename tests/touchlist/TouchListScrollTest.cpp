/*
 * Drives a touch list on a stage with presses, moves and hand-stepped ticks, and checks the
 * offset, the rows and the scroll bar after each step. A case either drags through the pointer or
 * sets the content's y directly; in both the rows, the glide, the spring back and the bar's fade
 * move on only with a tick. Rows are 36 high in a view of 310, so 30 records make 1080 and the
 * lowest resting offset is 310 - 1080 = -770. CountingRow keeps one draw count for the whole
 * process, so it is read as a difference. Loops that build several lists clear the stage between
 * cases.
 */
#include <cmath>
#include <set>
#include <stdexcept>

#include "ListFixture.h"
#include "framework/StagePixels.h"

namespace {

using TouchListScroll = ListFixture;

// The renderer count comes from the view and not from the number of records, so 30 records still
// take 11 from the pool. The bar's height is the view's share of the content, 310 × 310 / 1080, or
// about 89. At x 95 and 4 wide it ends one unit short of the list's right edge, and it starts
// invisible because nothing is moving.
TEST_F(TouchListScroll, ThirtyRecordsBuildElevenRenderersAndAShortBar) {
    show(30);
    EXPECT_EQ(list->numViewableItems(), 11);  // ceil(310 / 36) = 9, plus 2
    EXPECT_EQ(rowIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const auto& row : list->visualListItems()) {
        EXPECT_DOUBLE_EQ(row->y(), row->index() * ROW);
        EXPECT_EQ(std::get<int>(row->data()), row->index());
        EXPECT_DOUBLE_EQ(row->itemWidth(), 100);
        EXPECT_DOUBLE_EQ(row->itemHeight(), ROW);
    }
    EXPECT_EQ(list->listPool().usageCount(), 11);
    EXPECT_DOUBLE_EQ(list->contentHeight(), 1080);
    rt::Rect bar = list->scrollBar()->graphics().bounds();
    EXPECT_DOUBLE_EQ(bar.height, VIEW * VIEW / 1080);
    EXPECT_DOUBLE_EQ(bar.width, 4);
    EXPECT_DOUBLE_EQ(list->scrollBar()->x(), 95);
    EXPECT_DOUBLE_EQ(list->scrollBar()->alpha(), 0);
}

// A drag counts only once it has gone past a threshold between 79 and 81 units. The distance up to
// there is not lost: 79 leaves the offset at 0, while 81 gives -81 and not -1.
TEST_F(TouchListScroll, OffsetRunsFromZeroToTheBottomThenRubberBands) {
    struct Case {
        double from, to;
        double offset;
    };
    // Each drag starts at rest at the top: -770 is the bottom; past it, the square root.
    const Case cases[] = {
        {300, 30, -270}, {300, 300 - 79, 0}, {300, 300 - 81, -81}, {300, 300 - 100, -100}};
    for (const auto& c : cases) {
        show(30);
        stage->pointerDown(50, c.from);
        stage->pointerMove(50, c.to);
        EXPECT_DOUBLE_EQ(offset(), c.offset) << "to " << c.to;
        stage->pointerUp(50, c.to);
        stage->removeChildren();
    }
    show(30);
    // Starting from -600, a drag of 170 lands exactly on the bottom, where the offset is still
    // linear. A drag of 200 would reach -800, so its excess of 30 is damped to √30, about 5.5.
    list->list()->setY(-600);
    tick();
    stage->pointerDown(50, 300);
    stage->pointerMove(50, 130);
    EXPECT_DOUBLE_EQ(offset(), -770);
    stage->pointerMove(50, 100);  // 30 beyond the bottom
    EXPECT_DOUBLE_EQ(offset(), -770 - std::sqrt(30.0));
}

TEST_F(TouchListScroll, ScrollingToTheEndAndBackKeepsElevenRenderers) {
    show(30);
    // Every record that touches the view must have its own row at index × 36 with its own data,
    // whichever renderers were recycled to get there. The assertion leaves only this lambda, which
    // is enough to keep the null row from being used.
    auto checkViewCovered = [&] {
        double top = -offset();
        int first = static_cast<int>(std::floor(top / ROW));
        // Capped at the last record: at -770 the division gives 1080 / 36 = 30, one past the end.
        int last = std::min(29, static_cast<int>(std::floor((top + VIEW) / ROW)));
        for (int r = first; r <= last; ++r) {
            CountingRow* row = rowAt(r);
            ASSERT_NE(row, nullptr) << "row " << r << " at offset " << offset();
            EXPECT_DOUBLE_EQ(row->y(), r * ROW);
            EXPECT_EQ(std::get<int>(row->data()), r);
        }
    };
    bool sawRowsFromZeroAtTheTail = false;
    // 770 is a multiple of both 7 and 11, so each sweep lands exactly on its far end while the row
    // boundaries are crossed at varying remainders.
    for (double y = 0; y >= -770; y -= 7) {
        list->list()->setY(y);
        tick();
        ASSERT_EQ(list->visualListItems().size(), 11u) << "offset " << y;
        checkViewCovered();
        // With row 20 on top, eleven renderers would cover 20 to 30, but the last record is 29.
        // The eleventh wraps round to index 0 instead of being dropped, which is how the count
        // stays at 11 at the tail.
        if (std::floor(-y / ROW) == 20) {
            sawRowsFromZeroAtTheTail = list->visualListItems().back()->index() == 0;
        }
    }
    EXPECT_TRUE(sawRowsFromZeroAtTheTail);
    for (double y = -770; y <= 0; y += 11) {
        list->list()->setY(y);
        tick();
        ASSERT_EQ(list->visualListItems().size(), 11u) << "offset " << y;
        checkViewCovered();
    }
    list->list()->setY(0);
    tick();
    EXPECT_EQ(rowIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_LE(list->listPool().size(), 22);  // never more than one growth
}

// Moving from rows 0–10 to 1–11 gives the renderer of row 0 the record 11. The other ten keep
// their data and must not be drawn again, or each scrolled row would cost a full repaint.
TEST_F(TouchListScroll, ScrollingByOneRowRepaintsOneRenderer) {
    show(30);
    int before = CountingRow::draws;
    list->list()->setY(-ROW);
    tick();
    EXPECT_EQ(CountingRow::draws - before, 1);
    EXPECT_EQ(rowIndices().front(), 1);
    EXPECT_EQ(rowIndices().back(), 11);
}

// Content shorter than the view has only 0 as a resting offset, so a drag either way is damped:
// 100 units give √100 = 10. The way back differs by direction. Pulled down it runs 10, 3, 0;
// pushed up it runs -10, -8, -6.4 and so on, reaching 0 on the eleventh tick.
TEST_F(TouchListScroll, ShortAndEmptyListsRubberBandBothWays) {
    struct Case {
        int records;
        double move;     // from a press at 150
        double pulled;   // offset after the drag
        double kept;     // share of the offset kept per tick
        bool snapAbove;  // pulled down: below 1 snaps; pushed up: above -1 snaps
    };
    const Case cases[] = {
        {3, 100, 10, 0.3, true},
        {3, -100, -10, 0.8, false},
        {0, 100, 10, 0.3, true},
        {0, -100, -10, 0.8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records, move " << c.move);
        show(c.records);
        EXPECT_EQ(list->visualListItems().size(), static_cast<std::size_t>(c.records));
        EXPECT_TRUE(list->scrollBar()->graphics().empty());
        drag(150, {150 + c.move});
        EXPECT_DOUBLE_EQ(offset(), c.pulled);
        double expected = c.pulled;
        for (int i = 0; i < 40 && expected != 0; ++i) {
            expected *= c.kept;
            // The snap is applied after the multiplication, so 3 × 0.3 = 0.9 shows as 0 and never
            // as 0.9.
            if (std::abs(expected) < 1) {
                expected = 0;
            }
            tick();
            ASSERT_DOUBLE_EQ(offset(), expected) << "tick " << i;
        }
        EXPECT_DOUBLE_EQ(offset(), 0);
        EXPECT_EQ(list->visualListItems().size(), static_cast<std::size_t>(c.records));
        stage->removeChildren();
    }
}

// A list longer than the view springs back at the top just as a short one does: 10 × 0.3 = 3, then
// 0.9 falls below 1 and becomes 0. The release must leave no glide behind, or the list would drift
// off again.
TEST_F(TouchListScroll, PullOfOneHundredAtTheTopGivesTenThenThreeThenZero) {
    show(30);
    drag(150, {250});
    EXPECT_DOUBLE_EQ(offset(), 10);
    std::vector<double> seen = offsets(2);
    EXPECT_DOUBLE_EQ(seen[0], 3);
    EXPECT_DOUBLE_EQ(seen[1], 0);
    EXPECT_DOUBLE_EQ(list->glide(), 0);
}

TEST_F(TouchListScroll, GapPastTheBottomClosesByTenths) {
    show(30);
    list->list()->setY(-820);  // 50 past the bottom
    double expected = -820;
    int ticks = 0;
    while (expected != -770) {
        double gap = -770 - expected;
        // The last step adds the whole gap, which makes the sum exactly -770 and lets the loop end
        // on an exact comparison. From 50 that takes about 39 ticks, well under the cap of 100.
        expected += gap > 1 ? gap / 10 : gap;
        tick();
        ASSERT_DOUBLE_EQ(offset(), expected) << "tick " << ticks;
        ASSERT_LT(++ticks, 100);
    }
    EXPECT_DOUBLE_EQ(offsets(1)[0], -770);
    // 5, then 4.5: the first two steps.
    list->list()->setY(-820);
    std::vector<double> two = offsets(2);
    EXPECT_DOUBLE_EQ(two[0], -815);
    EXPECT_DOUBLE_EQ(two[1], -810.5);
}

// Under a scale, as on the phones, the rows move by whole stage pixels from where they rest,
// through a drag and the glide after it, while the offset runs as it does unscaled.
TEST_F(TouchListScroll, UnderAScaleTheRowsMoveByWholeStagePixels) {
    // At this scale a row is 36 × 1.125 = 40.5 pixels high, so rows would fall between pixels
    // unless they were moved onto whole ones.
    constexpr double SCALE = 1.125;
    auto run = [&](double scale) {
        auto holder = rt::make<rt::Sprite>();
        holder->setScale(scale);
        stage->addChild(holder);
        list = rt::make<TouchList>();
        list->setRowHeight(ROW);
        list->setItemRenderer(ItemRendererClass::of<CountingRow>());
        list->setDataProvider(records(60));
        list->setSize(100, VIEW);
        holder->addChild(list);
        // Pointer positions are multiplied by the scale so that both runs make the same drag in
        // the list's own units. The last step of 18.2 becomes the glide, which dies out within the
        // 40 ticks, and 60 rows keep the bottom at -1850, out of its reach.
        stage->pointerDown(50, 300.3 * scale);
        for (double y : {200.7, 170.1, 151.9}) {
            stage->pointerMove(50, y * scale);
        }
        stage->pointerUp(50, 151.9 * scale);
        std::vector<double> seen;
        for (int i = 0; i < 40; ++i) {
            tick();
            seen.push_back(list->list()->y());
            const double shown = StagePixels::toStage(*list->list()).ty;
            // Rounding to the nearest pixel may shift what is shown by at most half a pixel. It
            // must not leak into the offset, or the errors would add up over the glide.
            if (scale != 1) {
                EXPECT_EQ(shown, std::round(shown)) << "tick " << i;
                EXPECT_LE(std::abs(shown - scale * list->list()->y()), 0.5) << "tick " << i;
            }
        }
        stage->removeChildren();
        return seen;
    };
    const std::vector<double> plain = run(1);
    const std::vector<double> scaled = run(SCALE);
    ASSERT_EQ(scaled.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(scaled[i], plain[i], 1e-9) << "tick " << i;
    }
    // Without this, two lists that never moved would also match each other.
    EXPECT_LT(plain.back(), plain.front());
}

// The glide starts as the last move of the drag, -30, and not as its average. Each tick adds it to
// the offset and then keeps nine tenths of it: -30, -27, -24.3. The bar gains 0.1 of alpha per
// tick while the list moves.
TEST_F(TouchListScroll, ReleaseGlidesByNinetyPercentAndTheBarFadesInTenths) {
    show(30);
    drag(200, {110, 80});  // threshold passed, then a last step of -30
    EXPECT_DOUBLE_EQ(offset(), -120);
    EXPECT_DOUBLE_EQ(list->glide(), -30);
    std::vector<double> seen = offsets(3);
    EXPECT_DOUBLE_EQ(seen[0], -150);
    EXPECT_DOUBLE_EQ(seen[1], -177);
    EXPECT_NEAR(seen[2], -201.3, 1e-9);
    EXPECT_DOUBLE_EQ(list->scrollBar()->alpha(), 0.3);
    EXPECT_NEAR(list->scrollBar()->y(), VIEW * 201.3 / 1080, 1e-9);
    // 30 × 0.9^k stays above 1 up to k = 32: 33 moves, then ten ticks of fading.
    tick(30);
    EXPECT_DOUBLE_EQ(list->scrollBar()->alpha(), 1);
    EXPECT_NE(list->glide(), 0);
    // The 34th tick finds the glide below 1, drops it to 0 and takes the first tenth off the bar.
    // Eight more leave 0.1 and one more clears it.
    tick();
    EXPECT_DOUBLE_EQ(list->glide(), 0);
    double rest = offset();
    tick(8);
    EXPECT_DOUBLE_EQ(list->scrollBar()->alpha(), 0.1);
    tick();
    // Compared exactly: ten subtractions of 0.1 from 1 would leave a tiny residue, and the bar has
    // to end at a true zero.
    EXPECT_EQ(list->scrollBar()->alpha(), 0);
    EXPECT_DOUBLE_EQ(offset(), rest);
}

TEST_F(TouchListScroll, BarShowsWhileDragging) {
    show(30);
    stage->pointerDown(50, 300);
    stage->pointerMove(50, 200);
    tick(3);
    EXPECT_DOUBLE_EQ(list->scrollBar()->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(list->scrollBar()->y(), VIEW * 100 / 1080);
    EXPECT_DOUBLE_EQ(offset(), -100);  // no free-running while the finger holds it
    stage->pointerUp(50, 200);
}

TEST_F(TouchListScroll, ListWithoutRendererClassFailsToRender) {
    // Data and size are set outside the try block because neither may throw before the list is on
    // the stage; the failure has to come from the render that adding it sets off.
    list = rt::make<TouchList>();
    list->setDataProvider(records(3));
    list->setSize(100, VIEW);
    try {
        stage->addChild(list);
        FAIL() << "rendered without a renderer class";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "nothing to instantiate.");
    }
}

TEST_F(TouchListScroll, MissingRecordsGetNoRowAndTheOthersKeepTheirPlaces) {
    list = rt::make<TouchList>();
    list->setRowHeight(ROW);
    list->setItemRenderer(ItemRendererClass::of<CountingRow>());
    std::vector<EventData> data = records(5);
    // An empty value and a JSON null both count as missing. Row 4 still lies at 4 × 36 = 144,
    // since places follow the index and not the number of rows built.
    data[2] = std::monostate{};
    data[3] = nlohmann::json();
    list->setDataProvider(data);
    list->setSize(100, VIEW);
    stage->addChild(list);
    EXPECT_EQ(rowAt(2), nullptr);
    EXPECT_EQ(rowAt(3), nullptr);
    ASSERT_NE(rowAt(4), nullptr);
    EXPECT_DOUBLE_EQ(rowAt(1)->y(), ROW);
    EXPECT_DOUBLE_EQ(rowAt(4)->y(), 4 * ROW);
}

// Row 8 ends at 9 × 36 = 324, so a view of 310 has to move by 14. Row 3 is already in view and
// moves nothing, and row 40 of 30 is held at the bottom, -770. A row asked for before the list is
// on the stage must be remembered until the first render.
TEST_F(TouchListScroll, AShownRowIsScrolledTheLeastIntoViewAndStaysThere) {
    struct Case {
        int count;
        int index;
        bool beforeStage;
        double offset;
    };
    // 30 rows end at -770; 5 rows are shorter than the view.
    const Case cases[] = {{30, 3, false, 0},     {30, 8, false, -14},  {30, 8, true, -14},
                          {30, 29, false, -770}, {30, 40, true, -770}, {5, 4, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " rows, row " << c.index
                                        << (c.beforeStage ? " before the stage" : ""));
        list = rt::make<TouchList>();
        list->setRowHeight(ROW);
        list->setItemRenderer(ItemRendererClass::of<CountingRow>());
        list->setDataProvider(records(c.count));
        list->setSize(100, VIEW);
        if (c.beforeStage) {
            list->showRow(c.index);
        }
        stage->addChild(list);
        if (!c.beforeStage) {
            list->showRow(c.index);
        }
        EXPECT_DOUBLE_EQ(offset(), c.offset);
        const int first = static_cast<int>(-c.offset / ROW);
        // Counts only rows that end inside the view: at -14, 324 / 36 = 9, so row 8 is the last.
        const int last = std::min(c.count, static_cast<int>((VIEW - c.offset) / ROW)) - 1;
        for (int r = first; r <= last; ++r) {
            ASSERT_NE(rowAt(r), nullptr) << "row " << r;
            EXPECT_DOUBLE_EQ(rowAt(r)->y(), r * ROW);
        }
        // Ten ticks show that the new offset is a place of rest, with no spring or glide pulling
        // it back.
        tick(10);
        EXPECT_DOUBLE_EQ(offset(), c.offset);
        stage->removeChildren();
    }
}

// Replacing the data only marks the list for rendering, so the old rows stay until the frame
// events run. The render then returns the offset from -100 to 0 and empties the bar, as 4 × 36 =
// 144 fits the view.
TEST_F(TouchListScroll, NewDataOnAShownListRendersBeforeTheNextFrame) {
    show(30);
    list->list()->setY(-100);
    tick();
    list->setDataProvider(records(4));
    EXPECT_EQ(list->visualListItems().size(), 11u);  // nothing until the render notice
    stage->runFrameEvents();
    EXPECT_EQ(rowIndices(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_DOUBLE_EQ(offset(), 0);
    EXPECT_DOUBLE_EQ(list->contentHeight(), 4 * ROW);
    EXPECT_TRUE(list->scrollBar()->graphics().empty());
}

TEST_F(TouchListScroll, LeavingTheStageFinishesTheList) {
    show(30);
    stage->pointerDown(50, 300);
    // These references keep the rows alive after the list lets go of them, so that their cleared
    // data can still be read.
    std::vector<rt::Ref<ITouchListItemRenderer>> rows(list->visualListItems().begin(),
                                                      list->visualListItems().end());
    stage->removeChild(list.get());
    EXPECT_TRUE(list->visualListItems().empty());
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_EQ(list->list()->numChildren(), 0);
    EXPECT_TRUE(list->dataProvider()->empty());
    for (const auto& row : rows) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(row->data()));  // destroyed
    }
    EXPECT_EQ(rt::Clock::main().nextDue(), -1);  // the clock is gone
    // The press was still open when the list left, so its stage listener is there until the
    // release, which must not start a glide.
    stage->pointerMove(50, 100);
    stage->pointerUp(50, 100);  // only ends the listening
    EXPECT_DOUBLE_EQ(list->glide(), 0);
    EXPECT_FALSE(stage->hasEventListener(rt::MouseEvent::MOUSE_UP));
}

TEST_F(TouchListScroll, AListGoneMidPressLeavesNoListenerOnTheStage) {
    show(30);
    stage->pointerDown(50, 300);
    ASSERT_TRUE(stage->hasEventListener(rt::MouseEvent::MOUSE_UP));
    // The weak reference proves that nothing, the stage listener included, keeps the list alive.
    // No release follows here, so the listener has to go with the list itself.
    rt::WeakRef<TouchList> gone(list);
    stage->removeChild(list.get());
    list = nullptr;
    ASSERT_TRUE(gone.expired());
    EXPECT_FALSE(stage->hasEventListener(rt::MouseEvent::MOUSE_UP));
}

// A screen that comes back puts its finished list on the stage again, and takes it off again
// when it leaves or replaces it.
TEST_F(TouchListScroll, AFinishedListGoesOnAndOffTheStageAgain) {
    show(30);
    stage->removeChild(list.get());
    // The first removal emptied the data, so the list returns with no rows. The second removal has
    // to cope with that and stop the clock once more.
    stage->addChild(list);
    EXPECT_NO_THROW(stage->removeChild(list.get()));
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_EQ(rt::Clock::main().nextDue(), -1);
}

}  // namespace
