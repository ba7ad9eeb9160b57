/*
 * Checks the ranking row on its own, as pixels on a stage, and inside a list under a scripted
 * pointer. The row tests hand a record to a fresh renderer and read its text fields and the fills
 * of its graphics. The pixel test renders a stage and looks for ink in the area of each field. The
 * list tests hold a row while the clock is moved by hand, and compare what reaches the bus with
 * what the list itself reports.
 */
#include <cmath>
#include <map>
#include <vector>

#include "RowFixture.h"
#include "events/ZulmoEvent.h"
#include "framework/Box.h"
#include "framework/Colors.h"
#include "framework/Contrast.h"
#include "runtime/display/Stage.h"
#include "touchlist/RankListItemRender.h"
#include "touchlist/ZulmoList.h"

namespace {

struct Fill {
    std::uint32_t color;
    double alpha;
    bool operator==(const Fill&) const = default;
};

// The filled parts in the order the graphics hold them; parts without a fill are left out. Tests
// compare the whole sequence, so an extra, missing or reordered fill fails them.
std::vector<Fill> fills(const rt::Sprite& sprite) {
    std::vector<Fill> out;
    for (const auto& part : sprite.graphics().parts()) {
        if (part.fill) {
            out.push_back({part.fill->color, part.fill->alpha});
        }
    }
    return out;
}

// Reads the format of the first character. A format without a colour gives 0xFFFFFFFF, which no
// 0xRRGGBB value equals.
std::uint32_t colorOf(const rt::TextField* field) {
    return field->getTextFormat(0).color.value_or(0xFFFFFFFF);
}

std::uint32_t styleColor(const std::string& style) {
    return StyleManager::getFormat(style).color.value_or(0xFFFFFFFF);
}

// The largest difference in any one of the three colour channels; the top byte is ignored. For
// 0xE4EEE9 and 0xFFFFFF the differences are 22, 17 and 27, so the result is 27.
int distance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) {
        // The channels become int before the subtraction, as an unsigned difference below zero
        // would wrap to a huge number.
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    return most;
}

/// Pixels of a drawn row, in the row's own units (the row drawn at the origin, scale 1).
struct RowPixels {
    rt::Ref<rt::BitmapData> frame;

    /// The lowest pixel row inside `field` holding a pixel within 40 of `ink`, or -1.
    int lowestInk(const rt::TextField& field, std::uint32_t ink) const {
        // Goes from the bottom up, so the first hit is already the lowest. The tolerance lets
        // pixels slightly blended with the ground still count as ink.
        for (int y = int(field.y() + field.height()) - 1; y >= int(field.y()); --y) {
            for (int x = int(field.x()); x < int(field.x() + field.width()); ++x) {
                if (distance(frame->getPixel(x, y), ink) <= 40) {
                    return y;
                }
            }
        }
        return -1;
    }
    /// The colour covering most of `field`: what its text lies on.
    std::uint32_t ground(const rt::TextField& field) const {
        std::map<std::uint32_t, int> counts;
        for (int y = int(field.y()); y < int(field.y() + field.height()); ++y) {
            for (int x = int(field.x()); x < int(field.x() + field.width()); ++x) {
                ++counts[frame->getPixel(x, y)];
            }
        }
        // On a tie the lowest colour value wins, since the map is sorted by colour and max_element
        // keeps the first of equals.
        auto most = std::max_element(counts.begin(), counts.end(),
                                     [](auto& a, auto& b) { return a.second < b.second; });
        return most->first;
    }
};

class RankListItemRenderTest : public RowFixture {
  protected:
    // No stage is needed: the fields and graphics can be read as soon as setData() returns.
    rt::Ref<RankListItemRender> rowFor(std::shared_ptr<RankedUserModel> record) {
        auto row = rt::make<RankListItemRender>();
        row->setData(record);
        return row;
    }
    void listenToBus() {
        CentralEventSystem::singleton().addListener(
            ZulmoEvent::ITEM_SELECTED, [this](rt::Event& e) {
                // The cast is unchecked and relies on this event type being sent as a ZulmoEvent.
                auto& event = static_cast<ZulmoEvent&>(e);
                busRecords.push_back(RankedUserModel::from(event.data));
            });
    }
    std::vector<std::shared_ptr<RankedUserModel>> busRecords;
};

TEST_F(RankListItemRenderTest, TableRowShowsPositionLevelNameAndScore) {
    auto record = tableRecord(7, 3, 12, "Rui Costa", 4520);
    auto row = rowFor(record);
    EXPECT_EQ(RankListItemRender::_height(), 36);
    EXPECT_DOUBLE_EQ(row->itemHeight(), 36);
    EXPECT_DOUBLE_EQ(row->itemWidth(), 300);
    EXPECT_EQ(row->txtPos()->text(), "3");
    EXPECT_EQ(row->txtLevel()->text(), "12");
    EXPECT_EQ(row->txtName()->text(), "Rui Costa");
    EXPECT_EQ(row->txtPoints()->text(), record->pscore());
    EXPECT_TRUE(row->txtLevel()->visible());
    EXPECT_FALSE(row->txtInfo()->visible());
    EXPECT_EQ(colorOf(row->txtPos()), Colors::darkBlue);
    EXPECT_EQ(colorOf(row->txtName()), Colors::darkBlue);
    EXPECT_EQ(colorOf(row->txtPoints()), Colors::green);
    EXPECT_EQ(colorOf(row->txtLevel()), styleColor("scores-level"));
    EXPECT_DOUBLE_EQ(row->txtName()->alpha(), 1);
    EXPECT_DOUBLE_EQ(row->txtPos()->height(),
                     row->txtPos()->textHeight() + 2 * rt::TextField::GUTTER);
    EXPECT_DOUBLE_EQ(row->txtInfo()->x(), 34);
    // The badge's line is centred on the disc.
    EXPECT_DOUBLE_EQ(row->txtLevel()->y() + row->txtLevel()->height() / 2, 19);
    // The first and last fills are both black and differ only in alpha: the first is invisible,
    // the last a quarter opaque.
    EXPECT_EQ(fills(*row), (std::vector<Fill>{{0, 0}, {Colors::figureBack, 1}, {0, 0.25}}));
    rt::Rect line = row->graphics().bounds();
    EXPECT_DOUBLE_EQ(line.height, 36);  // the transparent fill and the line at its bottom
    EXPECT_DOUBLE_EQ(line.width, 300);
}

// Over the pale pitch: position, name and score stand on one baseline, and the green score
// (white on the own row) reads against what lies behind it.
TEST_F(RankListItemRenderTest, PositionNameAndScoreShareABaselineAndTheScoreReads) {
    const std::uint32_t pitch = 0xE4EEE9;
    for (bool mine : {false, true}) {
        SCOPED_TRACE(mine ? "own row" : "other row");
        auto stage = rt::make<rt::Stage>(320, 480);
        // The pitch lies under the row, so wherever the row is transparent the pixels show this
        // colour.
        stage->addChild(rt::make<Box>(320, 480, pitch));
        // "Nina" and "1" have no descenders, so their lowest ink is the baseline itself.
        auto record = tableRecord(7, 1, 12, "Nina", 100);
        auto row = rowFor(mine ? own(record) : record);
        stage->addChild(row);
        const RowPixels pixels{renderStage(*stage)};
        const std::uint32_t text = mine ? Colors::white : Colors::darkBlue;
        const std::uint32_t score = mine ? Colors::white : Colors::green;
        const int baseline = pixels.lowestInk(*row->txtPos(), text);
        // Rules out -1: without this, three fields with no ink found would agree with each other
        // and pass.
        EXPECT_GT(baseline, 0);
        EXPECT_EQ(pixels.lowestInk(*row->txtName(), text), baseline);
        EXPECT_EQ(pixels.lowestInk(*row->txtPoints(), score), baseline);
        EXPECT_GE(contrast::ratio(score, pixels.ground(*row->txtPoints())), 4.5);
        stage->removeChildren();
    }
}

TEST_F(RankListItemRenderTest, RoundRowsShowAnswersAndDimWhenNoneWereGiven) {
    struct Case {
        double correct, answers;
        std::string info;
        double opacity;
    };
    // Dimming depends on the answers given, not on the correct ones: 0 of 0 shows "--" at 0.6,
    // while 0 of 4 shows "0/4" at full opacity. The position stays at full opacity in each case.
    const Case cases[] = {{0, 0, "--", 0.6}, {0, 4, "0/4", 1}, {3, 5, "3/5", 1}};
    for (const auto& c : cases) {
        auto row = rowFor(roundRecord(9, 2, "Eusebio", 80, c.correct, c.answers));
        SCOPED_TRACE(c.info);
        EXPECT_EQ(row->txtInfo()->text(), c.info);
        EXPECT_TRUE(row->txtInfo()->visible());
        EXPECT_FALSE(row->txtLevel()->visible());
        EXPECT_DOUBLE_EQ(row->txtInfo()->x(), 35);
        EXPECT_DOUBLE_EQ(row->txtInfo()->y() + row->txtInfo()->height() / 2, 19);
        EXPECT_EQ(colorOf(row->txtInfo()), styleColor("scores-answers"));
        EXPECT_DOUBLE_EQ(row->txtName()->alpha(), c.opacity);
        EXPECT_DOUBLE_EQ(row->txtPoints()->alpha(), c.opacity);
        EXPECT_DOUBLE_EQ(row->txtPos()->alpha(), 1);
    }
}

TEST_F(RankListItemRenderTest, TableRowWithoutAnswersIsNotDimmed) {
    auto row = rowFor(tableRecord(7, 1, 3, "Figo", 100));
    EXPECT_DOUBLE_EQ(row->txtName()->alpha(), 1);
}

TEST_F(RankListItemRenderTest, OwnRowIsGreenWithWhiteTextAndItsHoldTurnsItBlue) {
    listenToBus();
    auto record = own(tableRecord(7, 1, 30, "Me", 99000));
    auto row = rowFor(record);
    EXPECT_EQ(fills(*row),
              (std::vector<Fill>{{0, 0}, {Colors::green, 1}, {Colors::figureBack, 1}, {0, 0.25}}));
    EXPECT_EQ(colorOf(row->txtPos()), Colors::white);
    EXPECT_EQ(colorOf(row->txtName()), Colors::white);
    EXPECT_EQ(colorOf(row->txtPoints()), Colors::white);
    // In bold there, and plain again when the renderer shows another player's row.
    EXPECT_TRUE(row->txtName()->getTextFormat(0).bold.value_or(false));
    // The same renderer takes another record, as a recycled row does, so the bold format must not
    // linger from the one before.
    row->setData(tableRecord(8, 2, 30, "Other", 1000));
    EXPECT_FALSE(row->txtName()->getTextFormat(0).bold.value_or(false));
    // Back to the own record, as the hold below has an effect only on the player's own row.
    row->setData(record);

    row->selectItem();
    // The hold adds its blue as the last fill, and letting go must bring back exactly the four
    // fills from before.
    EXPECT_EQ(fills(*row).back(), (Fill{Colors::blue, 0.8}));
    ASSERT_EQ(busRecords.size(), 1u);
    // Compares the pointers, so the bus has to carry this very record and not an equal copy.
    EXPECT_EQ(busRecords[0], record);
    EXPECT_FALSE(row->armed());
    row->unselectItem();
    EXPECT_EQ(fills(*row),
              (std::vector<Fill>{{0, 0}, {Colors::green, 1}, {Colors::figureBack, 1}, {0, 0.25}}));
    EXPECT_EQ(busRecords.size(), 1u);
}

TEST_F(RankListItemRenderTest, HoldOnAnotherPlayersRowDoesNothing) {
    listenToBus();
    auto row = rowFor(tableRecord(8, 2, 4, "Other", 10));
    // Taken before the hold, so the check needs no list of expected colours, only that nothing
    // changed.
    auto before = fills(*row);
    row->selectItem();
    EXPECT_EQ(fills(*row), before);
    EXPECT_TRUE(busRecords.empty());
    EXPECT_FALSE(row->armed());
}

TEST_F(RankListItemRenderTest, PercentageScoreIsShownUnchanged) {
    auto record = std::make_shared<RankedUserModel>(3, 1, 5, 0, "Pro", 0, 0, 0, 0, 0, 0.5);
    auto row = rowFor(record);
    // The text is expected with its three decimals and percent sign, neither rounded nor cut by
    // the row.
    EXPECT_EQ(row->txtPoints()->text(), "50.001%");
}

// A payload of a foreign type leaves the row as if it had no data: no text fields are made and
// nothing is drawn, so txtPos() is null here.
TEST_F(RankListItemRenderTest, OtherRecordKindsAreHeldAsNone) {
    auto row = rt::make<RankListItemRender>();
    row->setData(EventData{std::string("not a ranking row")});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(row->data()));
    EXPECT_EQ(row->txtPos(), nullptr);
    EXPECT_TRUE(row->graphics().empty());
}

TEST_F(RankListItemRenderTest, SizesFollowTheScaleFactor) {
    // Set before the row is made, so its sizes are taken at scale 2: height 36 becomes 72, width
    // 300 becomes 600 and the answers' x of 35 becomes 70.
    useScale(2);
    auto row = rowFor(roundRecord(9, 2, "Eusebio", 80, 1, 2));
    EXPECT_DOUBLE_EQ(row->itemHeight(), 72);
    EXPECT_DOUBLE_EQ(row->itemWidth(), 600);
    EXPECT_DOUBLE_EQ(row->txtInfo()->x(), 70);
    EXPECT_DOUBLE_EQ(row->txtName()->x(), 148);
    EXPECT_DOUBLE_EQ(row->txtName()->width(), 270);
    EXPECT_DOUBLE_EQ(row->graphics().bounds().height, 72);
}

// Six ranking rows in a list at (10, 20), the third being the player's own. They need 6 × 36 = 216
// of the 310 pixels of height, so they all fit without scrolling. Selections are counted twice
// over: on the bus in busRecords and on the list in listSelected.
class RankingListHold : public RankListItemRenderTest {
  protected:
    void SetUp() override {
        RankListItemRenderTest::SetUp();
        std::vector<EventData> data;
        for (int i = 0; i < 6; ++i) {
            auto record = tableRecord(100 + i, i + 1, 5, "Player", 1000 - i * 10);
            if (i == 2) {
                // Marks the record in place, so the result can be dropped and the marked record
                // still goes into the list.
                own(record);
            }
            data.emplace_back(record);
        }
        list = rt::make<ZulmoList>(data, ItemRendererClass::of<RankListItemRender>(),
                                   rt::Rect{10, 20, 300, 310});
        stage->addChild(list);
        list->addListener(TouchListItemEvent::ITEM_SELECTED,
                          [this](rt::Event&) { ++listSelected; });
        listenToBus();
    }
    void TearDown() override {
        stage->removeChildren();
        RankListItemRenderTest::TearDown();
    }
    /// Stage y of the middle of row `index`.
    static double rowY(int index) { return 20 + index * 36 + 18; }
    RankListItemRender* row(int index) const {
        // The index into the visual items is the record's index only because the list is not
        // scrolled. The cast relies on the renderer class given to the list in SetUp().
        return static_cast<RankListItemRender*>(list->visualListItems()[index].get());
    }
    void tick(int count) { rt::Clock::main().advanceBy(TouchList::TICK_MS * count); }

    rt::Ref<rt::Stage> stage = rt::make<rt::Stage>(320, 480);
    rt::Ref<ZulmoList> list;
    int listSelected = 0;
};

TEST_F(RankingListHold, HoldingTheOwnRowRaisesItemSelectedOncePerHold) {
    EXPECT_DOUBLE_EQ(list->rowHeight(), 36);
    EXPECT_DOUBLE_EQ(list->x(), 10);
    for (int hold = 1; hold <= 2; ++hold) {
        stage->pointerDown(100, rowY(2));
        tick(4);
        // After 4 ticks the press is not yet a hold, so the count is still that of the previous
        // round; by 10 ticks in all it has become one.
        EXPECT_EQ(busRecords.size(), static_cast<std::size_t>(hold - 1));
        tick(6);
        ASSERT_EQ(busRecords.size(), static_cast<std::size_t>(hold));
        EXPECT_EQ(fills(*row(2)).back(), (Fill{Colors::blue, 0.8}));
        stage->pointerUp(100, rowY(2));
        // The colours are back straight after the release, with no tick in between. The second
        // round shows that a released row can be held again.
        EXPECT_EQ(
            fills(*row(2)),
            (std::vector<Fill>{{0, 0}, {Colors::green, 1}, {Colors::figureBack, 1}, {0, 0.25}}));
    }
    EXPECT_TRUE(busRecords[0]->me);
    EXPECT_EQ(listSelected, 0);  // ranking rows are never armed
}

TEST_F(RankingListHold, HoldingAnotherRowRaisesNothing) {
    auto before = fills(*row(4));
    stage->pointerDown(100, rowY(4));
    // As long as the own row is held in the test above, so the silence comes from whose row it is
    // and not from too short a press.
    tick(10);
    EXPECT_EQ(fills(*row(4)), before);
    stage->pointerUp(100, rowY(4));
    EXPECT_TRUE(busRecords.empty());
    EXPECT_EQ(listSelected, 0);
}

}  // namespace
