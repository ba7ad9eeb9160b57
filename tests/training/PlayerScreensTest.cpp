// The player-count and names screens of pass-the-device: the count's clamps, the way between
// the two screens and out of the game, and the name fields.

#include "training/TrainingFixture.h"
#include "view/game/playpass/PlayAndPass.h"
#include "view/game/playpass/QuizSelectPlayers.h"
#include "view/game/playpass/QuizUsersNames.h"

namespace training_test {
namespace {

class PlayerScreensTest : public TrainingFixture {
  protected:
    void SetUp() override {
        TrainingFixture::SetUp();
        enter(GameModes::PLAY_PASS);
        // The player-count screen comes up only after the count-down that is still running when
        // enter() returns.
        step(3000);
    }
    PlayAndPass& game() { return mode<PlayAndPass>(); }
    QuizSelectPlayers& countScreen() {
        // Throws instead of asserting, since the test framework's fatal assertions work only in
        // functions returning void. The test fails here rather than on a null screen.
        if (!game().selectPlayers()) {
            throw std::logic_error("no player-count screen");
        }
        return *game().selectPlayers();
    }
    // The count screen's buttons, top to bottom: back, minus, plus, Next.
    void pressBack() { press(buttons().at(0)); }
    // The canvas is scanned afresh on each press, so an index refers to the screen shown at that
    // moment and means another button once the screen changes.
    void pressMinus() { press(buttons().at(1)); }
    void pressPlus() { press(buttons().at(2)); }
    void pressNext() { press(buttons().at(3)); }
    QuizUsersNames& namesScreen() {
        if (!game().usersNames()) {
            throw std::logic_error("no names screen");
        }
        return *game().usersNames();
    }
    // The count starts at 2, so four players take two presses of plus and two players take none.
    void showNamesFor(int players) {
        for (int i = 2; i < players; ++i) {
            pressPlus();
        }
        pressNext();
    }
};

TEST_F(PlayerScreensTest, TheCountStartsAtTwoAndStaysWithinTwoAndFour) {
    ASSERT_EQ(buttons().size(), 4u);
    EXPECT_EQ(countScreen().countLabel().text(), "2");
    pressMinus();
    EXPECT_EQ(countScreen().players(), 2);
    EXPECT_EQ(countScreen().countLabel().text(), "2");
    // The third press finds the count already at 4 and must leave it there. The label is checked
    // along with the count because both have to stop together.
    for (int expected : {3, 4, 4}) {
        pressPlus();
        EXPECT_EQ(countScreen().players(), expected);
        EXPECT_EQ(countScreen().countLabel().text(), std::to_string(expected));
    }
    pressMinus();
    EXPECT_EQ(countScreen().countLabel().text(), "3");
}

// A layer lying over the buttons would swallow their presses if it took the mouse, so the flag is
// checked and then a real press on plus.
TEST_F(PlayerScreensTest, ThePanelLayerTakesNoPressesSoTheButtonsUnderItAct) {
    EXPECT_FALSE(canvas().layer(QuizSelectPlayers::PANEL_LAYER)._mouseEnable);
    pressPlus();
    EXPECT_EQ(countScreen().players(), 3);
}

TEST_F(PlayerScreensTest, NextShowsOneDefaultNameAFieldPerPlayer) {
    // Recording starts before Next is pressed, or the event would be missed.
    auto& selected = record(ZulmoEvent::N_USERS_SELECTED);
    showNamesFor(4);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], EventData(4));
    EXPECT_EQ(game().selectPlayers(), nullptr);
    EXPECT_EQ(namesScreen().names(),
              (std::vector<std::string>{"PLAYER 01", "PLAYER 02", "PLAYER 03", "PLAYER 04"}));
}

// Coming back builds the count screen anew: it shows 2, not the 3 chosen before, and its four
// buttons replace those of the names screen.
TEST_F(PlayerScreensTest, BackOnTheNamesScreenReturnsToTheCountAtTwo) {
    showNamesFor(3);
    ASSERT_EQ(namesScreen().fields().size(), 3u);
    // The top bar's back control is the names screen's first button.
    press(buttons().at(0));
    ASSERT_NE(game().selectPlayers(), nullptr);
    EXPECT_EQ(game().usersNames(), nullptr);
    EXPECT_EQ(countScreen().countLabel().text(), "2");
    EXPECT_EQ(buttons().size(), 4u);
}

TEST_F(PlayerScreensTest, BackOnTheCountScreenLeavesTheGame) {
    auto& exits = record(ZulmoEvent::EXIT_GAME);
    pressBack();
    EXPECT_EQ(exits.size(), 1u);
    step(600);
    EXPECT_EQ(SectionNavigator::main().currentPath(), "home");
    EXPECT_FALSE(hostsMode());
}

TEST_F(PlayerScreensTest, ButtonsLeftOnTheQuizCanvasReachNothingOnceTheGameIsLeft) {
    // Copies of the buttons, taken while the game is alive. Their actions can still be called
    // after it has gone, and must then raise nothing.
    const std::vector<CanvasButton> kept = buttons();
    ASSERT_EQ(kept.size(), 4u);
    raise(ZulmoEvent::EXIT_GAME);
    step(600);
    ASSERT_FALSE(hostsMode());
    auto& selected = record(ZulmoEvent::N_USERS_SELECTED);
    // Minus, plus and Next of the count screen that has gone with the game.
    for (std::size_t i = 1; i < kept.size(); ++i) {
        kept[i].press();
    }
    EXPECT_TRUE(selected.empty());
}

// Focus clears whatever the field holds, the default name and a typed one alike, while losing the
// focus keeps the text. Of the 17 letters typed, the last, Q, is dropped.
TEST_F(PlayerScreensTest, AFieldIsEmptiedOnEveryFocusAndTakesSixteenCharacters) {
    showNamesFor(2);
    rt::TextField& first = *namesScreen().fields()[0];
    rt::TextField& second = *namesScreen().fields()[1];
    press(first);
    EXPECT_EQ(first.text(), "");
    host().type("Ann");
    EXPECT_EQ(first.text(), "Ann");
    press(second);
    EXPECT_EQ(second.text(), "");
    EXPECT_EQ(first.text(), "Ann");
    press(first);
    EXPECT_EQ(first.text(), "");
    host().type("ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(first.text(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(first.length(), QuizUsersNames::MAX_CHARS);
}

TEST_F(PlayerScreensTest, OnIosTheFocusedFieldRisesTenUnitsUntilItLosesTheFocus) {
    // Starts over as an iOS device, which discards the game entered in SetUp, so the mode has to
    // be entered again.
    startOn(320, 480, "iPhone OS 17");
    enter(GameModes::PLAY_PASS);
    step(3000);
    showNamesFor(2);
    rt::TextField& first = *namesScreen().fields()[0];
    rt::TextField& second = *namesScreen().fields()[1];
    // The resting places are read before any press, since the first focus already moves a field.
    const double firstY = first.y();
    const double secondY = second.y();
    press(first);
    EXPECT_EQ(first.y(), firstY - 10 * Device::f);
    // One press does both halves: the first field sinks back as it loses the focus, and the second
    // rises by 10 units times the scale.
    press(second);
    EXPECT_EQ(first.y(), firstY);
    EXPECT_EQ(second.y(), secondY - 10 * Device::f);
}

// The three fields cover the three outcomes: typed over, emptied by focus and left so, and never
// touched. The empty name is neither dropped nor given its default back, so the ids stay 0, 1, 2
// in field order.
TEST_F(PlayerScreensTest, PlayHandsTheNamesInOrderEmptyOnesIncluded) {
    showNamesFor(3);
    press(*namesScreen().fields()[0]);
    host().type("Ann");
    press(*namesScreen().fields()[1]);
    // The last button is Play.
    press(buttons().back());
    ASSERT_EQ(game().userScores.size(), 3u);
    EXPECT_EQ(game().userScores[0].name, "Ann");
    EXPECT_EQ(game().userScores[1].name, "");
    EXPECT_EQ(game().userScores[2].name, "PLAYER 03");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game().userScores[i].id, i);
        EXPECT_EQ(game().userScores[i].score, 0);
    }
    EXPECT_EQ(game().usersNames(), nullptr);
}

}  // namespace
}  // namespace training_test
