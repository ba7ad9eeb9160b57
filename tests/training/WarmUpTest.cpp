// The warm-up on the manual clock: the chooser's figures turn by turn, the cache that saves
// requests, the repeat of an unanswered request, replies that come late or empty, and the
// way out.

#include "training/TrainingFixture.h"
#include "view/game/warmup/QuizDificultyWarmUp.h"
#include "view/game/warmup/WarmUp.h"
#include "view/sections/quiz/QuizQuestion.h"

namespace training_test {
namespace {

/// From a question screen's creation: its answers become pressable at 4.8 s, it ends at 11 s.
constexpr rt::Millis ANSWERS_OPEN = 4850;
constexpr rt::Millis QUESTION_ENDS = 11000;

class WarmUpTest : public TrainingFixture {
  protected:
    void SetUp() override {
        TrainingFixture::SetUp();
        enter(GameModes::WARM_UP);
        step(3000);
    }
    WarmUp& game() { return mode<WarmUp>(); }
    QuizDificultyWarmUp& chooser() {
        auto* found = dynamic_cast<QuizDificultyWarmUp*>(game().quizDificulty.get());
        if (!found) {
            throw std::logic_error("no warm-up chooser");
        }
        return *found;
    }
    std::vector<std::string> figures() {
        return {chooser().lastAnswerField().text(), chooser().totalField().text(),
                chooser().rightAnswersField().text()};
    }
    /// Answers the question on screen with `answer` (-1: none) and lets the screen end.
    void answer(int answer) {
        step(ANSWERS_OPEN);
        if (answer >= 0) {
            pressButton(answer);
        }
        step(QUESTION_ENDS - ANSWERS_OPEN);
    }
};

TEST_F(WarmUpTest, TheChooserShowsTheLastAnswerTheTotalAndTheRightAnswersOfAll) {
    EXPECT_EQ(game().currQuestion, 1);
    EXPECT_EQ(figures(), (std::vector<std::string>{"0", "0", "0/0"}));

    game().questionDificultySet(2);
    replyQuestions(2, 6, 1, /*correct=*/1);
    ASSERT_NE(game().quizQuestion, nullptr);
    EXPECT_EQ(MainModel::ROOM->question, 1);
    // Pressed before the bar runs: answer time 0, the full 20 points of level 2.
    answer(1);
    EXPECT_EQ(game().currQuestion, 2);
    EXPECT_EQ(figures(), (std::vector<std::string>{"20", "20", "1/1"}));

    game().questionDificultySet(2);
    EXPECT_EQ(MainModel::ROOM->question, 2);
    answer(3);
    EXPECT_EQ(figures(), (std::vector<std::string>{"0", "20", "1/2"}));

    game().questionDificultySet(2);
    answer(-1);
    EXPECT_EQ(figures(), (std::vector<std::string>{"0", "20", "1/3"}));
    EXPECT_EQ(game().nCorrect, 1);
    EXPECT_EQ(game().total_score, 20);
    EXPECT_EQ(trainingRequests().size(), 1u);
}

TEST_F(WarmUpTest, SixTurnsAtOneLevelCostOneRequestAndTheSeventhASecond) {
    std::vector<int> asked;
    for (int turn = 1; turn <= 7; ++turn) {
        game().questionDificultySet(3);
        if (!http.pending().empty()) {
            replyQuestions(3, 6, turn * 100);
        }
        asked.push_back(game().quizQuestion->question()->id);
        answer(-1);
    }
    EXPECT_EQ(trainingRequests().size(), 2u);
    EXPECT_EQ(asked, (std::vector<int>{105, 104, 103, 102, 101, 100, 705}));
    EXPECT_EQ(game().questions().size(3), 5u);
    EXPECT_EQ(game().currQuestion, 8);
}

TEST_F(WarmUpTest, AnUnansweredRequestIsRepeatedOnceAndALateReplyOnlyFillsTheCache) {
    game().questionDificultySet(4);
    EXPECT_TRUE(loading->visible());
    step(9100);
    ASSERT_EQ(trainingRequests().size(), 2u);
    EXPECT_TRUE(loading->visible());

    replyQuestions(4, 6, 1);
    EXPECT_FALSE(loading->visible());
    rt::Ref<QuizQuestion> shown = game().quizQuestion;
    ASSERT_NE(shown, nullptr);
    step(2000);
    replyQuestions(4, 6, 11);
    EXPECT_EQ(game().quizQuestion, shown);
    EXPECT_EQ(game().questions().size(4), 11u);

    // One question timer: the turn after it comes once.
    step(QUESTION_ENDS - 2000);
    EXPECT_EQ(game().currQuestion, 2);
    step(QUESTION_ENDS);
    EXPECT_EQ(game().currQuestion, 2);
}

TEST_F(WarmUpTest, AReplyWithNothingToAskReturnsToTheChooserOfTheSameTurn) {
    game().questionDificultySet(5);
    // A late reply of another level fills its list; the mode keeps waiting for level 5.
    raise(ZulmoEvent::QUESTION_ARRIVED,
          nlohmann::json{{"values", {{"level", 2}, {"questions", {question(1, 2)}}}}});
    EXPECT_TRUE(game().waitingForQuestion());
    EXPECT_TRUE(loading->visible());

    replyQuestions(5, 0);
    EXPECT_FALSE(game().waitingForQuestion());
    EXPECT_FALSE(loading->visible());
    EXPECT_EQ(game().quizQuestion, nullptr);
    EXPECT_EQ(game().currQuestion, 1);
    EXPECT_EQ(figures(), (std::vector<std::string>{"0", "0", "0/0"}));

    game().questionDificultySet(2);
    EXPECT_NE(game().quizQuestion, nullptr);
    EXPECT_EQ(trainingRequests().size(), 1u);
}

TEST_F(WarmUpTest, TheBackKeyLeavesDuringAFetchAndNothingOfTheGameSurvives) {
    game().questionDificultySet(6);
    ASSERT_TRUE(loading->visible());
    host().key(rt::KeyboardEvent::BACK);
    EXPECT_FALSE(loading->visible());
    step(600);
    EXPECT_EQ(SectionNavigator::main().currentPath(), "home");
    EXPECT_FALSE(hostsMode());
    // The reply that was on its way changes nothing; a new entry starts from the count-down.
    replyQuestions(6, 6, 1);
    step(12000);
    enter(GameModes::WARM_UP);
    EXPECT_EQ(game().currQuestion, 0);
    EXPECT_EQ(game().questions().size(6), 0u);
    EXPECT_NE(game().quizCount, nullptr);
}

TEST_F(WarmUpTest, AnArrivalHomeFromElsewhereEndsTheGameWithoutCuttingTheSlide) {
    game().questionDificultySet(1);
    rt::Ref<WarmUp> left(&game());
    // What the home screen does on its entry; the stand-in home here does not.
    CORE::gotoSection("home", SectionDirection::RIGHT);
    raise(ZulmoEvent::EXIT_GAME);
    EXPECT_FALSE(loading->visible());
    EXPECT_EQ(left->quizCount, nullptr);
    step(250);
    const double x = CORE::getSection("home")->x();
    EXPECT_LT(x, 0);
    EXPECT_GT(x, -320);
    step(350);
    EXPECT_EQ(SectionNavigator::main().currentPath(), "home");
    EXPECT_FALSE(hostsMode());
    replyQuestions(1, 6, 1);
    EXPECT_EQ(left->quizQuestion, nullptr);
}

TEST_F(WarmUpTest, TheExitEventLeavesFromAQuestion) {
    game().questionDificultySet(1);
    replyQuestions(1, 6, 1);
    step(2000);
    raise(ZulmoEvent::EXIT_GAME);
    step(600);
    EXPECT_EQ(SectionNavigator::main().currentPath(), "home");
    EXPECT_FALSE(hostsMode());
    step(QUESTION_ENDS);
}

}  // namespace
}  // namespace training_test
