// The question screen on the manual clock: the appearance of the answers, the answer time, the
// result, the two time-outs and the joker.

#include <algorithm>

#include "controllers/GooglePlay.h"
#include "quiz/QuizFixture.h"
#include "support/FakeGamesSdk.h"
#include "view/components/BarTimer.h"
#include "view/sections/quiz/QuizQuestion.h"

namespace quiz_test {
namespace {

// Drives one QuizQuestion on a hand-stepped clock and checks what it draws, reports and sends at
// exact times. open() builds the screen on the recording game and collects its two signals;
// tapAnswer() presses an answer through the stage, as a finger would. The screen hands its result
// to FakeGame, whose answers list the tests then read. With 6 seconds and a delay of 2, the
// answers fade in from 2000 to 2800 ms, the bar runs from 3000 and the question ends at 9000.
// stepTo() counts from the arrival of the quiz screen, so a question opened later in a test needs
// step().
class QuestionTest : public QuizFixture {
  protected:
    /// The online screen: seconds 6, question delay 2.
    rt::Ref<QuizQuestion> open(QuestionVO q = question()) {
        // A second open() in the same test must not inherit the fields, buttons or group locks of
        // the question before it.
        game().cleanScene();
        auto screen = rt::make<QuizQuestion>(game(), *game().canvas, q, 6, 2);
        // game().destroy() reaches the screen through this slot, which is how
        // DestroyBeforeTheEndReportsNothing gets its timer stopped.
        game().quizQuestion = screen;
        screen->timeOutSignal.add([this](bool given) { timeOuts.push_back(given); });
        screen->barTimeOutSignal.add([this](int id) { barTimeOuts.push_back(id); });
        return screen;
    }

    /// Taps answer `i` (0 to 3): the i-th answer button from the top.
    bool tapAnswer(int i) {
        std::vector<StageButton> answers;
        for (const StageButton& button : StageButtons::list(stage())) {
            if (button.name == "btAnswerDown") {
                answers.push_back(button);
            }
        }
        // Answers that are still appearing or already locked are not listed, so with any count but
        // 4 nothing is pressed. The tests read the false as proof that the answers are locked.
        if (answers.size() != 4) {
            return false;
        }
        // The order of the list is not relied on: sorting by y makes index 0 the top button, which
        // is answer0 of the question.
        std::sort(answers.begin(), answers.end(),
                  [](const StageButton& a, const StageButton& b) { return a.rect.y < b.rect.y; });
        const rt::Rect& r = answers[i].rect;
        host().press(r.x + r.width / 2, r.y + r.height / 2);
        host().release(r.x + r.width / 2, r.y + r.height / 2);
        return true;
    }

    // One entry per signal, so the size tells how often it fired and the entry with what value.
    std::vector<bool> timeOuts;
    std::vector<int> barTimeOuts;
};

TEST_F(QuestionTest, TheAnswersFadeInAfterTheDelayAndArePressableFromDelayPlusPointEight) {
    auto screen = open();
    // The text is in place, in capitals, from the start; only the alpha of 0 hides it until the
    // delay is over.
    EXPECT_EQ(screen->ansFinal()[0]->text(), "BRAZIL");
    stepTo(2000);
    for (const auto& answer : screen->ansFinal()) {
        EXPECT_EQ(answer->alpha(), 0);
    }
    // One millisecond short of 2000 + 800, so this check and the next pin the exact moment the
    // buttons become pressable.
    stepTo(2799);
    EXPECT_FALSE(tapAnswer(0)) << "still appearing";
    stepTo(2800);
    for (const auto& answer : screen->ansFinal()) {
        EXPECT_DOUBLE_EQ(answer->alpha(), 1);
    }
    ASSERT_TRUE(tapAnswer(2));
    ASSERT_EQ(game().answers.size(), 1u);
    // Before the bar starts the answer takes no time: the full level x 10.
    EXPECT_EQ(game().answers[0].answerGiven, 2);
    EXPECT_DOUBLE_EQ(game().answers[0].answerTime, 0);
    // The fixture's question has level 6, and at time 0 nothing is taken off: 6 x 10 = 60.
    EXPECT_EQ(screen->question()->points(), 60);
}

TEST_F(QuestionTest, ARightAnswerBlinksTheRightBoxAndShowsItsPoints) {
    auto screen = open();
    // The bar started at 3000, so a tap at 6000 has used 6000 - 3000 = 3 seconds.
    stepTo(6000);
    ASSERT_TRUE(tapAnswer(2));
    EXPECT_NEAR(game().answers[0].answerTime, 3.0, 0.02);
    EXPECT_TRUE(screen->correctBox()->visible());
    EXPECT_FALSE(screen->wrongBox()->visible());
    // The blink is sampled 300, 600 and 1000 ms after the tap: full, gone, full again.
    stepTo(6300);
    EXPECT_DOUBLE_EQ(screen->correctBox()->alpha(), 1);
    stepTo(6600);
    EXPECT_DOUBLE_EQ(screen->correctBox()->alpha(), 0);
    stepTo(7000);
    EXPECT_DOUBLE_EQ(screen->correctBox()->alpha(), 1);
    // Joining both labels makes the check hold whichever of the two carries the text, as long as
    // the other is empty.
    EXPECT_EQ(screen->barTimer()->newLabel().text() + screen->barTimer()->label().text(),
              std::to_string(screen->question()->points()) + " points");
    // Three of the six seconds cost 4 of the 60 points.
    EXPECT_EQ(screen->question()->points(), 56);
    // Only the first answer counts.
    EXPECT_FALSE(tapAnswer(1));
    // An unanswered question ends at 9000; reaching that time shows that no -1 follows the tapped
    // answer.
    stepTo(9000);
    EXPECT_EQ(game().answers.size(), 1u);
    EXPECT_EQ(timeOuts, std::vector<bool>{true});
    EXPECT_TRUE(barTimeOuts.empty());
}

TEST_F(QuestionTest, AWrongAnswerShowsTheRightOneAtHalfAndBlinksTheWrongOne) {
    auto screen = open();
    stepTo(4000);
    ASSERT_TRUE(tapAnswer(0));
    EXPECT_EQ(game().answers[0].answerGiven, 0);
    EXPECT_TRUE(screen->correctBox()->visible());
    EXPECT_DOUBLE_EQ(screen->correctBox()->alpha(), 0.5);
    EXPECT_TRUE(screen->wrongBox()->visible());
    // The wrong box lies on the tapped answer 0 and the correct box on answer 2, further down the
    // screen.
    EXPECT_LT(screen->wrongBox()->y(), screen->correctBox()->y());
    stepTo(5000);
    EXPECT_DOUBLE_EQ(screen->wrongBox()->alpha(), 1);
    EXPECT_TRUE(screen->barTimer()->wrongMark().visible());
    EXPECT_EQ(screen->question()->points(), 0);
}

TEST_F(QuestionTest, WithoutAnAnswerTheTimerReportsMinusOneOnceAtNineSeconds) {
    auto screen = open();
    stepTo(8999);
    EXPECT_TRUE(game().answers.empty());
    // The 3000 at which the bar starts plus its 6 seconds; the check at 8999 shows that nothing is
    // reported earlier.
    stepTo(9000);
    ASSERT_EQ(game().answers.size(), 1u);
    EXPECT_EQ(game().answers[0].answerGiven, -1);
    EXPECT_NEAR(game().answers[0].answerTime, 6, 0.05);
    // The flag is true here as well, so it does not tell a tapped answer from a missing one.
    EXPECT_EQ(timeOuts, std::vector<bool>{true});
    EXPECT_FALSE(screen->correctBox()->visible());
    EXPECT_FALSE(screen->wrongBox()->visible());
    step(10000);
    EXPECT_EQ(game().answers.size(), 1u);
    EXPECT_EQ(timeOuts.size(), 1u);
}

TEST_F(QuestionTest, DestroyBeforeTheEndReportsNothing) {
    auto screen = open();
    stepTo(4000);
    game().destroy();
    EXPECT_FALSE(screen->timerPending());
    // Runs on to 14000, well past the 9000 at which the question would have reported.
    step(10000);
    EXPECT_TRUE(game().answers.empty());
    EXPECT_TRUE(timeOuts.empty());
    EXPECT_TRUE(barTimeOuts.empty());
}

TEST_F(QuestionTest, NoQuestionDrawsNothingAndNeverReports) {
    game().cleanScene();
    // The variable keeps the screen alive through the 12 seconds below, so the silence is not due
    // to its being released.
    auto screen = rt::make<QuizQuestion>(game(), *game().canvas, std::nullopt, 6, 2);
    EXPECT_EQ(game().numChildren(), 0);
    EXPECT_TRUE(StageButtons::list(stage()).empty());
    step(12000);
    EXPECT_TRUE(game().answers.empty());
}

TEST_F(QuestionTest, AJokerHidesTwoWrongAnswersAndIsSpentForTheRound) {
    user().jokers = 3;
    auto screen = open();
    EXPECT_TRUE(StageButtons::find(stage(), "jokerOn") == std::nullopt) << "locked at first";
    stepTo(2800);
    ASSERT_TRUE(tap("jokerOn"));
    // A hidden answer keeps its field and only drops to alpha 0, so the hidden ones are counted by
    // alpha.
    int hidden = 0;
    for (int i = 0; i < 4; ++i) {
        hidden += screen->ansFinal()[i]->alpha() == 0 ? 1 : 0;
    }
    EXPECT_EQ(hidden, 2);
    EXPECT_DOUBLE_EQ(screen->ansFinal()[2]->alpha(), 1) << "the right answer stays";
    EXPECT_EQ(user().jokers, 2);
    EXPECT_TRUE(user().usedJoker);
    // Spending a joker is also sent to the server, under the id 77 that signIn() gives the player.
    EXPECT_EQ(http.lastSent().field("action"), "usedJoker");
    EXPECT_EQ(http.lastSent().field("id_user"), "77");
    EXPECT_FALSE(tap("jokerOn")) << "once per question";

    // The next question of the round shows the joker off and locked.
    auto next = open(question(8));
    // The clock already stands at 2800, hence step(): 3000 ms after this open() the answers have
    // appeared, so a joker that is still not pressable is locked for good reason, not for being
    // early.
    step(3000);
    EXPECT_FALSE(tap("jokerOff"));
    EXPECT_FALSE(tap("jokerOn"));
}

TEST_F(QuestionTest, WithoutJokersTheJokerOnlySaysSo) {
    user().jokers = 0;
    // Counted before open(), so neither opening the screen nor tapping the joker may send a
    // request.
    const std::size_t sent = http.sent().size();
    auto screen = open();
    stepTo(2800);
    // With no jokers left the button shows its off picture but can still be pressed once, to bring
    // up the notice.
    ASSERT_TRUE(tap("jokerOff"));
    ASSERT_FALSE(notification->notices.empty());
    EXPECT_EQ(notification->notices.back().message, "No Jokers available!");
    EXPECT_EQ(notification->notices.back().status, 2);
    EXPECT_EQ(notification->notices.back().seconds, 2);
    EXPECT_EQ(http.sent().size(), sent);
    for (const auto& answer : screen->ansFinal()) {
        EXPECT_DOUBLE_EQ(answer->alpha(), 1);
    }
    EXPECT_FALSE(tap("jokerOff")) << "locked until this question ends";
}

TEST_F(QuestionTest, ARightAnswerUnlocksTheLevelsAchievementInEveryMode) {
    rt::FakeGamesSdk games;
    // The fake is installed before the provider is made and must stay until the provider is gone.
    rt::GamesSdk::setMain(&games);
    auto provider = rt::make<GooglePlay>();
    for (int mode : {GameModes::PLAY_PASS, GameModes::PLAY_GAME, GameModes::WARM_UP}) {
        Game::currGameType = mode;
        auto screen = open(question(7, 4));
        // Two seconds into the bar; the 8000 after the tap then carry the question past its end
        // before the next mode opens its own.
        step(5000);
        ASSERT_TRUE(tapAnswer(2));
        step(8000);
    }
    // One entry for each of the three modes: a repeated unlock of the same achievement is sent
    // again. The question's level is 4.
    EXPECT_EQ(games.unlocked, (std::vector<std::string>(3, "PLACEHOLDER_ACHIEV_ANS_04")));
    // The provider goes first, while the fake is still installed; the pointer is then cleared
    // because the fake is a local of this test.
    provider = nullptr;
    rt::GamesSdk::setMain(nullptr);
}

}  // namespace
}  // namespace quiz_test
