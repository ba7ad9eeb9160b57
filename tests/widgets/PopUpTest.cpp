// Pop-ups: their announcements and delays, the responses of the button sets, and where the
// buttons and the content area are.

#include "events/ZulmoEvent.h"
#include "framework/Section.h"
#include "view/components/SimplePopUp.h"
#include "widgets/WidgetFixture.h"

namespace widgets_test {
namespace {

// The base set-up runs first because it resets the process-wide state and makes the stage that
// open() adds to. Each announcement is then kept in `events` in the order it arrives.
class PopUpTest : public WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        for (const std::string& type :
             {ZulmoEvent::POPUP_OPENED, ZulmoEvent::POPUP_CLOSED, ZulmoEvent::POPUP_RESPONSE}) {
            CentralEventSystem::singleton().addListener(type, [this](rt::Event& event) {
                // The cast is to a reference, so an event that is not an ItemEvent throws and
                // fails the test instead of being recorded with wrong data.
                const auto& item = dynamic_cast<const ItemEvent&>(event);
                events.push_back({item.type(), item.data, rt::Clock::main().now()});
            });
        }
    }

    rt::Ref<SimplePopUp> open(unsigned id, unsigned type, unsigned buttons) {
        auto popup = rt::make<SimplePopUp>(id, type, buttons);
        stage->addChild(popup);
        return popup;
    }

    struct Announcement {
        std::string type;
        EventData data;
        rt::Millis time;
        // Compares type, data and time, so comparing whole lists also checks the order and the
        // exact millisecond on the hand-driven clock.
        bool operator==(const Announcement&) const = default;
    };
    std::vector<Announcement> events;
};

// At f 1 on 320 × 480: the simple background's top is 97, its content area ends at 363 and
// the buttons' row starts 66 above that.
constexpr int ROW_TOP = 297;
constexpr int SINGLE_X = 102;
constexpr int PAIR_X = 41;
constexpr int SECOND_X = 162;

TEST_F(PopUpTest, CancelAnswersAtOnceWithoutClosedAndTheDialogLeaves) {
    auto popup = open(5, PopUp::SIMPLE, PopUp::YES_CANCEL);
    EXPECT_EQ(events, (std::vector<Announcement>{{ZulmoEvent::POPUP_OPENED, 5, 0}}));

    at(300);
    tap(SECOND_X + 50, ROW_TOP + 25);
    // The tap was at 300, so 499 is the last millisecond of the 200 in which the dialog is still
    // on the stage; 500 below is the first without it.
    at(499);
    // ASSERT rather than EXPECT: the next checks index events[1], which would be out of range if
    // the response had not come.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (Announcement{ZulmoEvent::POPUP_RESPONSE, StatusId{2, 5}, 300}));
    EXPECT_TRUE(PopUp::isNegative(events[1].data));
    EXPECT_EQ(popup->parent(), stage.get());

    at(500);
    EXPECT_EQ(popup->parent(), nullptr);
    at(2000);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(PopUpTest, TheCloseControlSendsOnlyClosedAFifthOfASecondLater) {
    for (unsigned type : {PopUp::SIMPLE, PopUp::LARGE}) {
        events.clear();
        auto popup = open(124, type, PopUp::OK);
        const int left = 0;
        const int top = type == PopUp::SIMPLE ? 97 : 61;
        tap(left + 296 + 9, top + 16 + 9);
        // Times are relative because the clock is not reset between the two types: the first pass
        // ends at 200, so the second checks at 399 and 400.
        at(rt::Clock::main().now() + 199);
        EXPECT_EQ(popup->parent(), stage.get());
        EXPECT_EQ(events.size(), 1u);

        at(rt::Clock::main().now() + 1);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].type, ZulmoEvent::POPUP_CLOSED);
        EXPECT_EQ(events[1].data, EventData(124));
        EXPECT_EQ(popup->parent(), nullptr);
    }
}

// However deep in the screen a dialog sits: it goes at once, said closed unless it had
// already answered, so that its owner does not wait for it.
TEST_F(PopUpTest, AScreenThatIsLeftTakesItsOpenDialogsWithIt) {
    auto screen = rt::make<Section>();
    stage->addChild(screen);
    auto holder = rt::make<rt::Sprite>();
    screen->addChild(holder);
    auto nested = rt::make<SimplePopUp>(7, PopUp::SIMPLE, PopUp::OK);
    holder->addChild(nested);
    auto top = rt::make<SimplePopUp>(8, PopUp::LARGE, PopUp::OK);
    screen->addChild(top);
    auto answered = rt::make<SimplePopUp>(9, PopUp::SIMPLE, PopUp::OK);
    screen->addChild(answered);
    // This close starts at 0 and the screen is left at 100, within the 200 ms a dialog takes to
    // leave in the tests above.
    answered->close(9, false);
    at(100);
    // Drops what opening and close() announced, so the list compared below holds just what leaving
    // the screen causes.
    events.clear();

    screen->transitionOutComplete();
    for (const auto& popup : {nested, top, answered}) {
        EXPECT_EQ(popup->parent(), nullptr) << popup->id();
    }
    EXPECT_EQ(events, (std::vector<Announcement>{{ZulmoEvent::POPUP_CLOSED, 7, 100},
                                                 {ZulmoEvent::POPUP_CLOSED, 8, 100}}));
    EXPECT_EQ(holder->parent(), screen.get());
    at(1000);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(PopUpTest, EachButtonSetShowsItsButtonsAndAnswersWithTheirStatuses) {
    struct Button {
        int x;
        int status;
    };
    struct Set {
        unsigned buttons;
        std::vector<Button> shown;
    };
    const std::vector<Set> sets{
        {PopUp::OK, {{SINGLE_X, 1}}},
        {PopUp::CANCEL, {{SINGLE_X, 2}}},
        {PopUp::YES, {{SINGLE_X, 3}}},
        {PopUp::NO, {{SINGLE_X, 4}}},
        {PopUp::OK_CANCEL, {{PAIR_X, 1}, {SECOND_X, 2}}},
        {PopUp::YES_CANCEL, {{PAIR_X, 3}, {SECOND_X, 2}}},
        {PopUp::YES_NO, {{PAIR_X, 3}, {SECOND_X, 4}}},
        {0, {}},
        {8, {}},
    };
    for (const Set& set : sets) {
        // A tap answers and so uses up the dialog, hence a fresh one per button: YES_NO takes two
        // passes. A set without buttons still gets one pass, to check that its row is empty.
        for (std::size_t i = 0; i < std::max<std::size_t>(set.shown.size(), 1); ++i) {
            auto popup = open(7, PopUp::SIMPLE, set.buttons);
            const CanvasBitmap& layer = popup->canvas().layer();
            std::size_t buttonsOnRow = 0;
            for (int x : {SINGLE_X, PAIR_X, SECOND_X}) {
                // All three positions are probed whatever the set, so a surplus button is counted
                // too. The exact x matters, as a probe could land on a button that starts further
                // left.
                auto found = layer.getBtnFromPoint(x + 1, ROW_TOP + 1);
                buttonsOnRow += found && found->id != 0 && found->x == x && found->y == ROW_TOP;
            }
            EXPECT_EQ(buttonsOnRow, set.shown.size()) << "set " << set.buttons;
            if (!set.shown.empty()) {
                events.clear();
                // 58 is half a button across: for a single button 102 + 58 is 160, the middle of
                // the screen.
                tap(set.shown[i].x + 58, ROW_TOP + 25);
                ASSERT_EQ(events.size(), 1u) << "set " << set.buttons;
                EXPECT_EQ(events[0].data, EventData(StatusId{set.shown[i].status, 7}));
                // The positive statuses are the odd ones, 1 and 3; 2 and 4 are negative.
                EXPECT_EQ(PopUp::isPositive(events[0].data), set.shown[i].status % 2 == 1);
            }
            // The clock stands still here, so a tapped dialog would otherwise stay on the stage
            // beneath the next one.
            stage->removeChild(popup.get());
        }
    }
}

TEST_F(PopUpTest, TheContentAreaDependsOnTheType) {
    auto simple = open(1, PopUp::SIMPLE, PopUp::OK);
    auto large = open(1, PopUp::LARGE, PopUp::OK);

    // The simple area ends at 97 + 26 + 240 = 363, the end from which ROW_TOP is measured.
    EXPECT_EQ(simple->drawArea().clean(), (rt::Rect{15, 97 + 26, 290, 240}));
    EXPECT_EQ(large->drawArea().clean(), (rt::Rect{15, 61 + 26, 290, 305}));
}

}  // namespace
}  // namespace widgets_test
