// The count-down and the three result screens on the manual clock: the ticks, the round-start
// push, the bars' still time and length, the waiting screen's fallback, and the final list's
// cup rule and achievements.

#include <cmath>
#include <functional>

#include "controllers/GooglePlay.h"
#include "controllers/RoomController.h"
#include "quiz/QuizFixture.h"
#include "support/FakeGamesSdk.h"
#include "support/Screen.h"
#include "touchlist/ZulmoList.h"
#include "view/components/BarTimerSimple.h"
#include "view/components/SimplePopUp.h"
#include "view/game/online/QuizQuestionScores.h"
#include "view/game/online/QuizRoundWaiting.h"
#include "view/sections/quiz/QuizCountDown.h"
#include "view/sections/quiz/QuizRoundScores.h"

namespace quiz_test {
namespace {

// Shared ground for the result screens: they are built on the recording mode and driven by the
// manual clock, so a time limit can be checked one millisecond before it and exactly on it.
class RoundScreensTest : public QuizFixture {
  protected:
    // Making the screen does not start it; startTimer does. The mode's slot holds it as well, as
    // in a real step of the game.
    rt::Ref<QuizCountDown> countDown(int seconds) {
        auto screen = rt::make<QuizCountDown>(game(), *game().canvas, seconds);
        game().quizCount = screen;
        screen->startTimer();
        return screen;
    }
};

TEST_F(RoundScreensTest, ACountDownOfThreeShowsEachSecondAndEndsAtZero) {
    Game::currGameType = GameModes::WARM_UP;
    auto& timeOuts = record(ZulmoEvent::COUNT_DOWN_TIMEOUT);
    auto screen = countDown(3);
    EXPECT_EQ(screen->countLabel().text(), "3");
    EXPECT_EQ(screen->infoField().text(), "NEXT ROUND\nSTARTS IN...");
    // Ticks fall on whole seconds: 2 after 1000 ms, 1 after 2000 ms. The time-out belongs to the
    // third tick, so 2999 ms must still be silent and 3000 ms must fire.
    for (int shown : {2, 1}) {
        step(1000);
        EXPECT_EQ(screen->countLabel().text(), std::to_string(shown));
        EXPECT_TRUE(timeOuts.empty());
    }
    step(999);
    EXPECT_TRUE(timeOuts.empty());
    step(1);
    EXPECT_EQ(screen->countLabel().text(), "0");
    EXPECT_EQ(timeOuts.size(), 1u);
    EXPECT_FALSE(loading->shown) << "only the online count-down sets up a round";
    // Five more seconds show that the timer stopped at zero and does not fire a second time.
    step(5000);
    EXPECT_EQ(timeOuts.size(), 1u);
}

TEST_F(RoundScreensTest, ARoundStartStopsTheCountDownWithoutTimeOut) {
    Game::currGameType = GameModes::PLAY_PASS;
    auto& timeOuts = record(ZulmoEvent::COUNT_DOWN_TIMEOUT);
    auto screen = countDown(3);
    // Halfway through the second second: one tick has passed, so the label reads 2. The push then
    // freezes it there, and the time-out due at 3000 ms never comes.
    step(1500);
    MainModel::RED5->roundStartSignal.dispatch(12);
    step(5000);
    EXPECT_TRUE(timeOuts.empty());
    EXPECT_EQ(screen->countLabel().text(), "2");
}

TEST_F(RoundScreensTest, CountsFrom118OnShowOnlyTheirStartValue) {
    auto screen = countDown(119);
    // After one second 118 are left, but the label is not redrawn and still reads 119. At 117 the
    // normal display begins.
    step(1000);
    EXPECT_EQ(screen->countLabel().text(), "119");
    step(1000);
    EXPECT_EQ(screen->countLabel().text(), "117");
}

// Needs the online type, which the fixture sets by default. At zero this count-down fires its
// time-out like the others, but also raises the loading overlay with a callback for giving up.
TEST_F(RoundScreensTest, TheOnlineCountDownSetsUpTheRoundAndGivesUpAtTickTen) {
    auto& timeOuts = record(ZulmoEvent::COUNT_DOWN_TIMEOUT);
    auto& exits = record(ZulmoEvent::EXIT_GAME);
    auto screen = countDown(2);
    step(2000);
    EXPECT_EQ(timeOuts.size(), 1u);
    EXPECT_TRUE(loading->shown);
    EXPECT_EQ(loading->text, "Setting up round...");
    // The recording overlay does not count ticks itself. It only stores the tick and the callback,
    // so the test checks the tick and then runs the callback by hand.
    EXPECT_EQ(loading->callbackTick, 10);
    ASSERT_TRUE(loading->callback);
    loading->callback();
    ASSERT_FALSE(notification->notices.empty());
    EXPECT_EQ(notification->notices.back().message, MainModel::instance().getText(34));
    // The give-up signs the player out: the game is left, the sign-in screen a second later.
    EXPECT_FALSE(user().userLoggedIn);
    EXPECT_TRUE(user().userLogOut);
    EXPECT_EQ(exits.size(), 1u);
    // The sign-in screen is requested one second after the give-up. At 999 ms the quiz is still
    // current; one more millisecond starts the change, and 600 ms let the slide finish.
    step(999);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "quiz");
    step(1 + 600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "login");
}

// A count of zero does not end inside startTimer but on the next step of the clock. The caller
// thus has the screen in hand, and can still stop it, before the time-out is sent.
TEST_F(RoundScreensTest, AZeroCountDownEndsAtOnce) {
    Game::currGameType = GameModes::WARM_UP;
    auto& timeOuts = record(ZulmoEvent::COUNT_DOWN_TIMEOUT);
    auto screen = countDown(0);
    EXPECT_TRUE(timeOuts.empty()) << "not inside startTimer";
    step(1);
    EXPECT_EQ(screen->countLabel().text(), "0");
    EXPECT_EQ(timeOuts.size(), 1u);
    step(5000);
    EXPECT_EQ(timeOuts.size(), 1u);
}

// One way of stopping a count-down whose end is already due. The function gets the screen, though
// a stop may also reach it from outside.
struct ZeroStopCase {
    std::string name;
    std::function<void(QuizCountDown&)> stop;
};

// Prints the name alone; without this, googletest would show the raw bytes of the struct in its
// messages.
void PrintTo(const ZeroStopCase& c, std::ostream* out) {
    *out << c.name;
}

class ZeroCountDownStopTest : public RoundScreensTest,
                              public testing::WithParamInterface<ZeroStopCase> {};

TEST_P(ZeroCountDownStopTest, StopsThePendingEnd) {
    Game::currGameType = GameModes::WARM_UP;
    auto& timeOuts = record(ZulmoEvent::COUNT_DOWN_TIMEOUT);
    auto screen = countDown(0);
    // Runs before the clock has moved, while the end of the zero count is still pending. A stop
    // that only prevented later ticks would let the time-out through.
    GetParam().stop(*screen);
    EXPECT_FALSE(screen->running());
    step(5000);
    EXPECT_TRUE(timeOuts.empty());
}

// The first two stops call the screen directly. The third ignores its argument and sends the push,
// so it works only if the running count-down listens for it.
INSTANTIATE_TEST_SUITE_P(
    Stops, ZeroCountDownStopTest,
    testing::Values(ZeroStopCase{"destroy", [](QuizCountDown& c) { c.destroy(); }},
                    ZeroStopCase{"stopTimer", [](QuizCountDown& c) { c.stopTimer(); }},
                    ZeroStopCase{
                        "roundStart",
                        [](QuizCountDown&) { MainModel::RED5->roundStartSignal.dispatch(12); }}),
    [](const testing::TestParamInfo<ZeroStopCase>& info) { return info.param.name; });

TEST_F(RoundScreensTest, TheBackButtonLeavesTheGame) {
    auto& exits = record(ZulmoEvent::EXIT_GAME);
    countDown(3);
    ASSERT_TRUE(tap("warmupBackDown"));
    EXPECT_EQ(exits.size(), 1u);
}

// Rows in ranking order with ids from 100 and scores 300, 290, 280 and so on. None carries the
// player's id 77, so a test that needs an own row has to mark one or change its id.
std::vector<RankedUserModel> rows(int count) {
    std::vector<RankedUserModel> list;
    for (int i = 0; i < count; ++i) {
        list.emplace_back(100 + i, i + 1, 0, 0, "PLAYER " + std::to_string(i + 1), 300 - 10 * i, 5,
                          1, 5, 4, 0, true);
    }
    return list;
}

// Times are in seconds from the making of the screen. `id` is the number the screen sends with its
// time-out signal, which differs for each of the three.
struct BarCase {
    std::string name;
    double stillFor;
    double shrinksOver;
    int id;
};

void PrintTo(const BarCase& c, std::ostream* out) {
    *out << c.name;
}

class ResultBarTest : public RoundScreensTest, public testing::WithParamInterface<BarCase> {
  protected:
    /// The screen named by the case, made now with timeout 5 (10 for the final list).
    std::function<BarTimerSimple&()> make(std::vector<int>& signals) {
        // Gives back a function instead of the bar itself. The function holds the screen and asks
        // it for the bar at each call, while `kept_` holds the screen for the rest of the test.
        const std::string& name = GetParam().name;
        if (name == "ranking") {
            auto screen = rt::make<QuizQuestionScores>(game(), *game().canvas, rows(3), 5);
            screen->timeOutSignal().add([&signals](int id) { signals.push_back(id); });
            kept_ = screen;
            return [screen]() -> BarTimerSimple& { return screen->bar(); };
        }
        if (name == "waiting") {
            auto screen = rt::make<QuizRoundWaiting>(game(), *game().canvas, 5);
            screen->timeOutSignal().add([&signals](int id) { signals.push_back(id); });
            kept_ = screen;
            return [screen]() -> BarTimerSimple& { return screen->bar(); };
        }
        // No own row is given, so no pop-up takes part in this case.
        auto screen = rt::make<QuizRoundScores>(game(), *game().canvas, rows(3), std::nullopt, 10);
        screen->timeOutSignal().add([&signals](int id) { signals.push_back(id); });
        kept_ = screen;
        return [screen]() -> BarTimerSimple& { return screen->bar(); };
    }
    rt::Ref<rt::RefCounted> kept_;
};

TEST_P(ResultBarTest, TheBarStaysStillThenShrinksAndSignalsOnce) {
    std::vector<int> signals;
    // The screen must be made before the clock moves, because stepTo counts from the arrival of
    // the quiz screen and the bar counts from its own making.
    auto bar = make(signals);
    const double full = bar().fill().width();
    // For the ranking this gives 1000 and 4500 ms, for the final list 4000 and 10000 ms. The bar
    // keeps its full width up to the first time, is still visible one millisecond before the
    // second, and signals exactly on it.
    const auto still = static_cast<rt::Millis>(GetParam().stillFor * 1000);
    const auto end = still + static_cast<rt::Millis>(GetParam().shrinksOver * 1000);
    stepTo(still);
    EXPECT_DOUBLE_EQ(bar().fill().width(), full);
    stepTo(end - 1);
    EXPECT_TRUE(signals.empty());
    EXPECT_GT(bar().fill().width(), 0);
    stepTo(end);
    EXPECT_EQ(signals, std::vector<int>{GetParam().id});
    step(5000);
    EXPECT_EQ(signals.size(), 1u);
}

// A time-out of 5 gives 1 second still and 3.5 shrinking, so the signal comes half a second before
// the nominal time. The final list's 4 and 6 add up to its full 10.
INSTANTIATE_TEST_SUITE_P(Screens, ResultBarTest,
                         testing::Values(BarCase{"ranking", 1, 3.5, 4},
                                         BarCase{"waiting", 1, 3.5, 5}, BarCase{"final", 4, 6, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RoundScreensTest, TheRankingIsTitledWithTheTurn) {
    MainModel::ROOM->question = 2;
    Game::onlinePlayers = 57;
    // The screen is not kept, yet its texts can be read: the fields are children of the mode. The
    // turn and the player count have to be set before this line, since nothing steps the clock
    // before the texts are read.
    rt::make<QuizQuestionScores>(game(), *game().canvas, rows(3), 5);
    std::vector<std::string> texts;
    for (const auto& child : game().children()) {
        if (auto* field = dynamic_cast<const rt::TextField*>(child.get())) {
            texts.push_back(field->text());
        }
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "RANKING AFTER TURN 2"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ONLINE PLAYERS 57"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Waiting for the next question..."),
              texts.end());
}

class RankingPlaceTest : public RoundScreensTest,
                         public testing::WithParamInterface<test_support::Screen> {};

// The list may not cut a row in half, may not run into the label below it, and must open with the
// player's row in view.
TEST_P(RankingPlaceTest, WholeRowsClearOfTheWaitingLabelWithTheOwnRowInView) {
    // The first, a middle and the last of ten rows. Each starts a new game, so no list or label of
    // the round before is left to be measured.
    for (const int own : {0, 3, 9}) {
        SCOPED_TRACE(testing::Message() << "own row " << own + 1);
        startOn(GetParam().width, GetParam().height);
        std::vector<RankedUserModel> list = rows(10);
        list[own].setMe();
        auto screen = rt::make<QuizQuestionScores>(game(), *game().canvas, list, 5);
        step(100);
        ZulmoList& ranking = screen->list();
        const double row = ranking.rowHeight();
        EXPECT_DOUBLE_EQ(std::fmod(ranking.viewHeight(), row), 0) << ranking.viewHeight();
        const rt::TextField* label = nullptr;
        for (const auto& child : game().children()) {
            auto* field = dynamic_cast<const rt::TextField*>(child.get());
            if (field && field->text() == "Waiting for the next question...") {
                label = field;
            }
        }
        ASSERT_NE(label, nullptr);
        // The list's lower edge is converted to global coordinates and the label is measured
        // against the stage, so both are on the same scale.
        EXPECT_LE(ranking.localToGlobal({0, ranking.viewHeight()}).y, label->getBounds(&stage()).y);
        // The inner list's y is the scroll offset, negative once scrolled. With rows 40 high, a
        // view of 240 and an offset of -160, the tenth row has its top at 9 * 40 - 160 = 200 and
        // ends at 240, just inside.
        const double top = own * row + ranking.list()->y();
        EXPECT_GE(top, 0);
        EXPECT_LE(top + row, ranking.viewHeight());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RankingPlaceTest,
                         testing::Values(test_support::Screen{320, 480},
                                         test_support::Screen{720, 1280},
                                         test_support::Screen{1536, 2048}),
                         test_support::ScreenName);

// Both screens start their thirty seconds together, but the second is ended at once. The player
// stays signed in up to 29999 ms and is signed out on the next millisecond by the first screen
// alone.
TEST_F(RoundScreensTest, TheWaitingScreenSignsOutAfterThirtySecondsUnlessEndedFirst) {
    auto first = rt::make<QuizRoundWaiting>(game(), *game().canvas, 4);
    auto second = rt::make<QuizRoundWaiting>(game(), *game().canvas, 4);
    second->distroy();
    EXPECT_FALSE(second->fallbackPending());
    step(29999);
    EXPECT_TRUE(first->fallbackPending());
    EXPECT_TRUE(user().userLoggedIn);
    step(1);
    EXPECT_FALSE(first->fallbackPending());
    EXPECT_TRUE(user().userLogOut);
}

// `random` is the draw the pick is made from, passed in so the result is fixed. An empty index
// means there is no avatar to show.
struct AvatarCase {
    int count;
    double random;
    std::optional<int> index;
};

void PrintTo(const AvatarCase& c, std::ostream* out) {
    *out << c.count << " avatars, random " << c.random;
}

class AvatarPickTest : public testing::TestWithParam<AvatarCase> {};

TEST_P(AvatarPickTest, AnyAvatarButTheFirst) {
    EXPECT_EQ(QuizRoundWaiting::pickAvatar(GetParam().count, GetParam().random), GetParam().index);
}

// With five avatars the draws 0 and 0.999 reach indexes 1 and 4, the two ends of what is allowed.
// A single avatar is used although it is the first, and an empty list gives no index.
INSTANTIATE_TEST_SUITE_P(Draws, AvatarPickTest,
                         testing::Values(AvatarCase{5, 0, 1}, AvatarCase{5, 0.999, 4},
                                         AvatarCase{2, 0.5, 1}, AvatarCase{1, 0.5, 0},
                                         AvatarCase{0, 0.5, std::nullopt}));

// `gamesWon` is the count before the game just finished is added.
struct CupCase {
    int position;
    int gamesWon;
    bool cup;
};

void PrintTo(const CupCase& c, std::ostream* out) {
    *out << "position " << c.position << ", " << c.gamesWon << " games won";
}

class CupRuleTest : public testing::TestWithParam<CupCase> {};

TEST_P(CupRuleTest, FirstPlaceWhenOneMoreWinMakesAMultipleOfTen) {
    EXPECT_EQ(QuizRoundScores::cupVariant(GetParam().position, GetParam().gamesWon),
              GetParam().cup);
}

// 9 and 19 become 10 and 20 with this win, so the cup shows; 10 becomes 11 and it does not. Second
// place gets no cup even at 9, as no win is added.
INSTANTIATE_TEST_SUITE_P(Rule, CupRuleTest,
                         testing::Values(CupCase{1, 9, true}, CupCase{1, 10, false},
                                         CupCase{1, 19, true}, CupCase{2, 9, false}));

TEST_F(RoundScreensTest, TheOwnRowGetsTheStatisticsPopUpInItsVariant) {
    user().gamesWon = 9;
    std::vector<RankedUserModel> list = rows(3);
    // rows() hands out ids from 100, so the first row takes the player's id to become the own row.
    list[0].id = user().id;
    auto cup = rt::make<QuizRoundScores>(game(), *game().canvas, list, list[0]);
    ASSERT_NE(cup->popUp(), nullptr);
    EXPECT_EQ(cup->popUp()->id(), 1u);
    // The pop-up hangs on the mode, not on the result screen, so code that clears the mode's
    // children takes it along.
    EXPECT_EQ(cup->popUp()->parent(), &game());
    user().gamesWon = 10;
    auto plain = rt::make<QuizRoundScores>(game(), *game().canvas, list, list[0]);
    // The two variants are told apart by their drawn height: the one with the cup is taller.
    EXPECT_GT(cup->popUp()->drawArea().height, plain->popUp()->drawArea().height);
    auto none = rt::make<QuizRoundScores>(game(), *game().canvas, list, std::nullopt);
    EXPECT_EQ(none->popUp(), nullptr);
}

class StatisticsPlaceTest : public RoundScreensTest,
                            public testing::WithParamInterface<test_support::Screen> {};

// Checks both pop-up variants on each size, because the cup changes the pop-up's height and so the
// room left for the values.
TEST_P(StatisticsPlaceTest, TheValuesStandClearOfTheCloseControl) {
    for (const int gamesWon : {9, 10}) {
        SCOPED_TRACE(gamesWon == 9 ? "with the cup" : "without the cup");
        startOn(GetParam().width, GetParam().height);
        user().gamesWon = gamesWon;
        std::vector<RankedUserModel> list = rows(3);
        list[0].id = user().id;
        auto screen = rt::make<QuizRoundScores>(game(), *game().canvas, list, list[0]);
        step(1000);
        ASSERT_NE(screen->popUp(), nullptr);
        const auto close = StageButtons::find(stage(), "btClosePopUpUp");
        ASSERT_TRUE(close);
        // Counting the fields keeps the test honest: if the pop-up held no text fields, the loop
        // would check nothing and still pass. Six values are expected in both variants.
        int values = 0;
        for (const auto& child : screen->popUp()->children()) {
            if (auto* field = dynamic_cast<const rt::TextField*>(child.get())) {
                ++values;
                const rt::Rect place = field->getBounds(&stage());
                // Both rectangles are in stage coordinates, so an empty intersection means the
                // text and the button do not overlap on the screen.
                EXPECT_TRUE(place.intersected(close->rect).isEmpty())
                    << field->text() << " at y " << place.y << ", the close control to "
                    << close->rect.bottom();
            }
        }
        EXPECT_EQ(values, 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StatisticsPlaceTest,
                         testing::Values(test_support::Screen{320, 480},
                                         test_support::Screen{720, 1280},
                                         test_support::Screen{1536, 2048}),
                         test_support::ScreenName);

TEST_F(RoundScreensTest, EveryFinalListAsksForTheProfileAgain) {
    // Counts from here, as starting the game may already have sent requests. Making one list must
    // add exactly one, without the clock being stepped.
    const std::size_t before = http.sent().size();
    rt::make<QuizRoundScores>(game(), *game().canvas, rows(2), std::nullopt, 10);
    ASSERT_EQ(http.sent().size(), before + 1);
    EXPECT_EQ(http.lastSent().field("action"), "getProfileScore");
}

// The expected ids stand in the order in which they are reported, since the lists are compared
// element by element.
struct AchievementCase {
    int position;
    double score;
    std::vector<std::string> incremented;
    std::vector<std::string> unlocked;
};

void PrintTo(const AchievementCase& c, std::ostream* out) {
    *out << "position " << c.position << ", score " << c.score;
}

class RoundAchievementsTest : public RoundScreensTest,
                              public testing::WithParamInterface<AchievementCase> {};

TEST_P(RoundAchievementsTest, PlaceAndScoreReportTheirAchievements) {
    rt::FakeGamesSdk games;
    // The fake is installed before the provider is made. The provider is never called directly; it
    // only has to be alive while the achievements are reported.
    rt::GamesSdk::setMain(&games);
    auto provider = rt::make<GooglePlay>();
    RankedUserModel own(user().id, GetParam().position, 0, 0, "ANA", GetParam().score);
    QuizRoundScores::reportAchievements(own);
    std::vector<std::string> incremented;
    for (const auto& step : games.incremented) {
        // Progress goes up by a single step for each finished game, whatever the place.
        EXPECT_EQ(step.steps, 1);
        incremented.push_back(step.id);
    }
    EXPECT_EQ(incremented, GetParam().incremented);
    EXPECT_EQ(games.unlocked, GetParam().unlocked);
    // The provider goes first, while the SDK is still set. The global pointer is then cleared,
    // because `games` lives on this function's stack and the pointer must not outlast it.
    provider = nullptr;
    rt::GamesSdk::setMain(nullptr);
}

const std::string INC = "PLACEHOLDER_ACHIEV_INC_0";
const std::string SCORE = "PLACEHOLDER_ACHIEV_SCORE_0";

// First place advances all five counters, fourth and tenth only the fifth, eleventh none. Scores
// unlock on reaching a limit: 99 gives nothing, 100 the first, 300 all three. 299.5 stays at two,
// so a fraction is not rounded up to the next limit.
INSTANTIATE_TEST_SUITE_P(
    Rounds, RoundAchievementsTest,
    testing::Values(
        AchievementCase{1, 99, {INC + "1", INC + "2", INC + "3", INC + "4", INC + "5"}, {}},
        AchievementCase{10, 100, {INC + "5"}, {SCORE + "1"}},
        AchievementCase{11, 300, {}, {SCORE + "1", SCORE + "2", SCORE + "3"}},
        AchievementCase{4, 299.5, {INC + "5"}, {SCORE + "1", SCORE + "2"}}));

}  // namespace
}  // namespace quiz_test
