// The quiz screen and the game-mode base: one canvas for the whole run, the hosted mode's
// destruction in its order, the exit, the clean scene between steps, and the sign-in and home
// screens ending a game.

#include "quiz/QuizFixture.h"
#include "view/components/BarTimerSimple.h"
#include "view/game/online/QuizDificulty.h"
#include "view/game/online/QuizQuestionScores.h"
#include "view/game/online/QuizRoundWaiting.h"
#include "view/sections/quiz/QuizCountDown.h"
#include "view/sections/quiz/QuizQuestion.h"

namespace quiz_test {
namespace {

// Runs on the bare section, which makes no mode itself, so a mode exists here only once a test
// calls game().
class QuizSectionTest : public QuizFixture {};

TEST_F(QuizSectionTest, TheCanvasIsTheStageInDeviceUnitsAndStaysForTheRun) {
    CanvasControl* canvas = quiz().canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->w(), static_cast<int>(CORE::stageWidthDevice()));
    EXPECT_EQ(canvas->h(), static_cast<int>(CORE::stageHeightDevice()));
    // Leaves and comes back, with 600 ms each way for the slide to finish. The pointer must be the
    // same afterwards, since modes and step screens hold on to this canvas.
    CORE::gotoSection("home", SectionDirection::RIGHT);
    step(600);
    CORE::gotoSection("quiz", SectionDirection::LEFT);
    step(600);
    EXPECT_EQ(quiz().canvas(), canvas);
}

/// The quiz screen as the game declares it.
class RealQuizSectionTest : public QuizFixture {
  protected:
    // Puts the real section in place of the bare one, so the choice of mode by number is the real
    // one.
    void declareQuiz() override { CORE::declareSection<QuizSection>(CORE::LEVEL_2, "quiz"); }
};

TEST_F(RealQuizSectionTest, TheOnlineModeIsHostedForMode2) {
    Game::currGameType = GameModes::PLAY_GAME;
    // startOn entered the screen as type 0, which hosts nothing, and set the type only afterwards.
    // The mode therefore has to be started by hand.
    quiz().initGame();
    EXPECT_NE(dynamic_cast<Game*>(quiz().mode()), nullptr);
    quiz().destroy();
    EXPECT_EQ(quiz().mode(), nullptr);
}

TEST_F(RealQuizSectionTest, AModeWithoutAClassIsNotHostedAndTheBackKeyStillReturnsHome) {
    // startOn leaves the type at PLAY_GAME, so it must be set back to 0 before initGame.
    Game::currGameType = 0;
    quiz().initGame();
    EXPECT_EQ(quiz().mode(), nullptr);
    stage().keyDown(rt::KeyboardEvent::BACK);
    stage().keyUp(rt::KeyboardEvent::BACK);
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
}

TEST_F(QuizSectionTest, DestroyWithoutAModeDoesNothing) {
    // The second call checks that destroying twice is as harmless as destroying with nothing
    // hosted.
    quiz().destroy();
    quiz().destroy();
    EXPECT_EQ(quiz().mode(), nullptr);
}

TEST_F(QuizSectionTest, CleanSceneRemovesEveryFieldWidgetButtonAndLock) {
    MainModel::ROOM->question = 1;
    auto chooser = rt::make<QuizDificulty>(game(), *game().canvas, 6);
    game().canvas->lockGroup(2);
    // Without something on the mode and the canvas first, the checks after cleanScene would pass
    // while proving nothing.
    ASSERT_GT(game().numChildren(), 0);
    ASSERT_FALSE(StageButtons::list(stage()).empty());
    game().cleanScene();
    EXPECT_EQ(game().numChildren(), 0);
    EXPECT_TRUE(StageButtons::list(stage()).empty());
    // The shift leaves the top byte, the pixel's alpha. Zero means the canvas is transparent there
    // again.
    EXPECT_EQ(game().canvas->layer().pixels().getPixel32(10, 10) >> 24, 0u);
    // The groups' locks went with them: a new toggle of group 2 is pressable at once.
    game().canvas->createSheetButton(0, 0, R::btAnswerDown, R::btAnswerUp, {}, 1, true, 2);
    EXPECT_TRUE(StageButtons::find(stage(), "btAnswerDown").has_value());
}

TEST_F(QuizSectionTest, ExitDestroysTheStepScreensAndTheSlideClearsTheCanvas) {
    FakeGame& mode = game();
    mode.quizCount = rt::make<QuizCountDown>(mode, *mode.canvas, 3);
    mode.quizCount->startTimer();
    mode.quizDificulty = rt::make<QuizDificulty>(mode, *mode.canvas, 6);
    mode.quizQuestion = rt::make<QuizQuestion>(mode, *mode.canvas, question(), 6, 2);
    auto waiting = rt::make<QuizRoundWaiting>(mode, *mode.canvas, 4);
    mode.quizTempWait = waiting;
    // These extra references keep the screens alive once the mode's slots are emptied, so their
    // timers can still be asked about.
    rt::Ref<QuizCountDown> countDown = mode.quizCount;
    rt::Ref<QuizQuestion> shown = mode.quizQuestion;

    // The slots and timers must be cleared at once, before the clock moves. The buttons on the
    // canvas are checked only after the slide home.
    mode.goExitGameCommon();
    EXPECT_EQ(mode.quizCount, nullptr);
    EXPECT_EQ(mode.quizDificulty, nullptr);
    EXPECT_EQ(mode.quizQuestion, nullptr);
    EXPECT_EQ(mode.quizTempWait, nullptr);
    EXPECT_FALSE(countDown->running());
    EXPECT_FALSE(shown->timerPending());
    EXPECT_FALSE(waiting->fallbackPending());
    step(600);
    EXPECT_EQ(CORE::getCurrentSectionPath(), "home");
    EXPECT_TRUE(StageButtons::list(*quiz().canvas()).empty());
    // Outlasts the three-second count-down and the thirty-second fallback of the waiting screen. A
    // timer left running would show up as a choice, an answer or a signed-out player.
    step(40000);
    EXPECT_TRUE(mode.choices.empty());
    EXPECT_TRUE(mode.answers.empty());
    EXPECT_TRUE(user().userLoggedIn);
}

// The ranking's slot is the exception: destroy leaves it filled. An empty list of rows is enough
// to build the screen.
TEST_F(QuizSectionTest, TheRankingSlotOutlivesDestroy) {
    FakeGame& mode = game();
    mode.quizTempScores =
        rt::make<QuizQuestionScores>(mode, *mode.canvas, std::vector<RankedUserModel>{}, 5);
    mode.destroy();
    EXPECT_NE(mode.quizTempScores, nullptr);
}

}  // namespace
}  // namespace quiz_test

namespace quiz_test {
namespace {

/// The quiz screen hosting a recording mode for every mode number.
class HostingQuizSection : public QuizSection {
  public:
    // Weak references record the modes without keeping them alive, so a test can see that one is
    // really gone. Being static, both records outlast a test and have to be reset in SetUp.
    static inline std::vector<rt::WeakRef<FakeGame>> made;
    static inline int destroyed = 0;

  protected:
    rt::Ref<GameModes> makeMode(int) override {
        auto mode = rt::make<CountingGame>(rt::Ref<CanvasControl>(canvas()));
        made.emplace_back(mode.get());
        return mode;
    }

  private:
    class CountingGame : public FakeGame {
      public:
        using FakeGame::FakeGame;
        // Counts first and then does the normal work, so a counted mode is still taken down like
        // any other.
        void destroy() override {
            ++destroyed;
            FakeGame::destroy();
        }
    };
};

class HostingTest : public QuizFixture {
  protected:
    // This section hosts a mode for type 0 too, so startOn has already made one. The test goes
    // home first and clears the records after that, so its counts start at zero.
    void SetUp() override {
        startOn(320, 480);
        CORE::gotoSection("home", SectionDirection::RIGHT);
        step(600);
        HostingQuizSection::made.clear();
        HostingQuizSection::destroyed = 0;
    }
    void declareQuiz() override { CORE::declareSection<HostingQuizSection>(CORE::LEVEL_2, "quiz"); }
    HostingQuizSection& hosting() { return dynamic_cast<HostingQuizSection&>(quiz()); }
    void enterQuiz() {
        CORE::gotoSection("quiz", SectionDirection::LEFT);
        step(600);
    }
};

TEST_F(HostingTest, EachEntryHostsANewModeOnTheSameCanvasAndTheExitSlideDetachesIt) {
    enterQuiz();
    ASSERT_EQ(HostingQuizSection::made.size(), 1u);
    GameModes* first = hosting().mode();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), &hosting());
    CanvasControl* canvas = hosting().canvas();
    canvas->createSheetButton(0, 100, R::btLevel1Up, R::btLevel1Down);

    // The exit slide only detaches: the mode was not destroyed, and the canvas is cleared.
    CORE::gotoSection("home", SectionDirection::RIGHT);
    // After the slide the raw pointer `first` may dangle, so from here on the mode is judged only
    // through the section and the records.
    step(600);
    EXPECT_EQ(hosting().mode(), nullptr);
    EXPECT_EQ(HostingQuizSection::destroyed, 0);
    EXPECT_TRUE(StageButtons::list(*canvas).empty());

    enterQuiz();
    ASSERT_EQ(HostingQuizSection::made.size(), 2u);
    EXPECT_NE(hosting().mode(), nullptr);
    EXPECT_EQ(hosting().canvas(), canvas);
    // Compares with the second recorded mode. Comparing with `first` would prove little, since a
    // new object may get a freed address.
    EXPECT_EQ(hosting().mode(), HostingQuizSection::made[1].get());
}

TEST_F(HostingTest, ANewInitGameDestroysTheModeStillHostedAndDestroyForgetsIt) {
    enterQuiz();
    // Called without leaving the screen, so the first mode is still hosted and must be destroyed
    // before the second takes its place.
    hosting().initGame();
    EXPECT_EQ(HostingQuizSection::destroyed, 1);
    EXPECT_EQ(HostingQuizSection::made.size(), 2u);
    EXPECT_TRUE(HostingQuizSection::made[0].expired()) << "forgotten and gone";
    hosting().destroy();
    EXPECT_EQ(HostingQuizSection::destroyed, 2);
    EXPECT_EQ(hosting().mode(), nullptr);
    EXPECT_EQ(hosting().numChildren(), 1) << "only the canvas stays";
}

}  // namespace
}  // namespace quiz_test
