/*
 * Presses and holds rows of a 30-record list, and checks when a row is selected, when it is
 * unselected and when the list reports it. A press starts a count of ticks, and the fifth selects
 * the row; a drag, a release or a press on another row unselects it. Only a release over a row
 * that has been selected raises ITEM_SELECTED, which SetUp() collects for the tests.
 */
#include "ListFixture.h"

namespace {

class TouchListHold : public ListFixture {
  protected:
    // Gives a stage y that fits the row only while the list is at offset 0: 90 for row 2 with rows
    // of 36.
    static double middleOf(int row) { return row * ROW + ROW / 2; }

    void SetUp() override {
        ListFixture::SetUp();
        show(30);
        list->addListener(TouchListItemEvent::ITEM_SELECTED, [this](rt::Event& event) {
            // Bare pointers, good for comparing only: they do not keep a row alive.
            selected.push_back(static_cast<TouchListItemEvent&>(event).renderer.get());
        });
    }

    std::vector<ITouchListItemRenderer*> selected;
};

TEST_F(TouchListHold, StillPressSelectsAtTheFifthTickAndReleaseUnselects) {
    struct Case {
        int ticks;
        int selects;
    };
    for (const Case& c : {Case{4, 0}, Case{5, 1}, Case{12, 1}}) {
        CountingRow* row = rowAt(2);
        // The cases share one row, so its counts are taken relative to the press.
        int selectsBefore = row->selects;
        int unselectsBefore = row->unselects;
        stage->pointerDown(50, middleOf(2));
        tick(c.ticks);
        EXPECT_EQ(row->selects - selectsBefore, c.selects) << c.ticks << " ticks";
        stage->pointerUp(50, middleOf(2) + 200);  // released off the row: nothing selected
        // Holds after 4 ticks too: the release unselects even a row that was not selected yet.
        EXPECT_GT(row->unselects, unselectsBefore);
        EXPECT_FALSE(row->armed());
    }
    EXPECT_TRUE(selected.empty());
}

TEST_F(TouchListHold, MovesUnderTheThresholdKeepTheHoldAndADragEndsIt) {
    CountingRow* row = rowAt(2);
    stage->pointerDown(50, middleOf(2));
    tick(2);
    stage->pointerMove(50, middleOf(2) + 79);
    // A move of 79 is no drag, so the count goes on and 2 + 3 makes the fifth tick.
    tick(3);
    EXPECT_EQ(row->selects, 1);
    EXPECT_DOUBLE_EQ(offset(), 0);
    int unselects = row->unselects;
    stage->pointerMove(50, middleOf(2) + 81);
    EXPECT_TRUE(list->dragging());
    EXPECT_EQ(row->unselects, unselects + 1);
    EXPECT_FALSE(row->armed());
    stage->pointerUp(50, middleOf(2) + 81);
}

TEST_F(TouchListHold, DragBeforeTheFifthTickSelectsNothing) {
    CountingRow* row = rowAt(5);
    stage->pointerDown(50, middleOf(5));
    tick(2);
    stage->pointerMove(50, middleOf(5) - 90);
    tick(10);
    EXPECT_EQ(row->selects, 0);
    stage->pointerUp(50, middleOf(5) - 90);
}

TEST_F(TouchListHold, PressOnAGlidingListStopsItAndSelectsNothing) {
    drag(250, {160, 130});
    tick(2);
    // Without a running glide the press below would have nothing to stop and the test would prove
    // nothing.
    ASSERT_GT(list->scrollBar()->alpha(), 0);
    ASSERT_NE(list->glide(), 0);
    double stoppedAt = offset();
    stage->pointerDown(50, 150);
    EXPECT_DOUBLE_EQ(list->glide(), 0);
    tick(10);
    EXPECT_DOUBLE_EQ(offset(), stoppedAt);
    for (const auto& row : list->visualListItems()) {
        EXPECT_EQ(static_cast<CountingRow*>(row.get())->selects, 0);
    }
    stage->pointerUp(50, 150);
    EXPECT_TRUE(selected.empty());
}

TEST_F(TouchListHold, SelectedBaseRowReleasedOverItMakesTheListRaiseItemSelected) {
    CountingRow* row = rowAt(3);
    stage->pointerDown(50, middleOf(3));
    tick(5);
    ASSERT_TRUE(row->armed());
    stage->pointerUp(50, middleOf(3));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], row);
    EXPECT_FALSE(row->armed());

    stage->pointerDown(50, middleOf(3));  // released too soon: no selection
    tick(3);
    stage->pointerUp(50, middleOf(3));
    EXPECT_EQ(selected.size(), 1u);
}

TEST_F(TouchListHold, PressOnAnotherRowUnselectsTheLastOne) {
    CountingRow* first = rowAt(1);
    stage->pointerDown(50, middleOf(1));
    stage->pointerUp(50, middleOf(1));
    // Read after the release, which unselects as well, so that the one more comes from the press
    // on row 4.
    int unselects = first->unselects;
    stage->pointerDown(50, middleOf(4));
    EXPECT_EQ(first->unselects, unselects + 1);
    tick(5);
    EXPECT_EQ(rowAt(4)->selects, 1);
    EXPECT_EQ(first->selects, 0);
    stage->pointerUp(50, middleOf(4));
}

}  // namespace
