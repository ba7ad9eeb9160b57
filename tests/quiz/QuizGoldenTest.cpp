// How each step screen of a game looks on a small, a tall and a large phone, drawn on the quiz
// canvas over the game's background.

#include <fmt/format.h>

#include "controllers/RoomController.h"
#include "quiz/QuizFixture.h"
#include "support/Golden.h"
#include "support/Screen.h"
#include "support/ScreenStart.h"
#include "view/game/online/QuizDificulty.h"
#include "view/game/online/QuizQuestionScores.h"
#include "view/game/online/QuizRoundWaiting.h"
#include "view/game/playpass/QuizDificultyPlayPass.h"
#include "view/game/warmup/QuizDificultyWarmUp.h"
#include "view/sections/quiz/QuizCountDown.h"
#include "view/sections/quiz/QuizQuestion.h"
#include "view/sections/quiz/QuizRoundScores.h"

namespace quiz_test {
namespace {

using test_support::Screen;

// The name does three jobs: it selects the game type in SetUp, the branch in build and the picture
// file in Looks. Renaming a case therefore means changing all of them together.
struct Case {
    std::string name;
    Screen screen;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name << "_" << c.screen.width << "x" << c.screen.height;
}

// Builds `count` rows in ranking order, with the player at the 1-based place `ownAt`. The score
// drops by 23 a row: rankingRows(10, 10) runs from 312 to 105, and the last row is the player's.
// Names repeat from the eleventh row, and beyond fourteen rows the scores turn negative.
std::vector<RankedUserModel> rankingRows(int count, int ownAt) {
    const char* names[] = {"JOAO SILVA", "MARIA COSTA", "RUI PINTO", "ANA SOUSA",  "PEDRO REIS",
                           "SOFIA LIMA", "TIAGO DIAS",  "INES MOTA", "LUIS NUNES", "RITA CRUZ"};
    std::vector<RankedUserModel> rows;
    for (int i = 0; i < count; ++i) {
        // 77 is the id that signIn gives the player. The other ids start at 100, so they can't
        // meet it in lists this short.
        const int id = i + 1 == ownAt ? 77 : 100 + i;
        rows.emplace_back(id, i + 1, 0, 0, names[i % 10], 312 - 23 * i, 12, i % 2, 5, 5 - i % 3, 0,
                          true);
        rows.back().setMe(id == 77);
    }
    return rows;
}

// Each case starts its own game at its own screen size, puts one step screen on the recording
// mode, steps the clock to a fixed moment and compares the stage with a stored picture.
class QuizGoldenTest : public QuizFixture, public testing::WithParamInterface<Case> {
  protected:
    // Replaces the fixture's plain start, so the game starts once, already at the case's size. The
    // room, player count and avatars are filled afterwards, because startOn begins afresh, and
    // before build, because the screens read them while they are made.
    void SetUp() override {
        const std::string& name = GetParam().name;
        int type = GameModes::PLAY_GAME;
        if (name == "chooser_warmup" || name == "countdown") {
            type = GameModes::WARM_UP;
        } else if (name == "chooser_playpass") {
            type = GameModes::PLAY_PASS;
        }
        startOn(GetParam().screen.width, GetParam().screen.height, type);
        test_support::addBackground(stage());
        MainModel::ROOM->question = 3;
        Game::onlinePlayers = 128;
        // Two avatars: the waiting screen's pick, any but the first, is the second.
        for (int i = 0; i < 2; ++i) {
            MainModel::avatars.emplace_back(nlohmann::json{
                {"id", i + 1}, {"name", "Avatar"}, {"image", fmt::format("Avatar0{}.png", i)}});
        }
    }

    /// Builds the case's screen on the recording mode and lets it settle.
    void build() {
        // Each branch leaves its screen in a slot of the mode or in `kept_`. The local reference
        // ends with the branch, so that slot is what holds the screen until it is drawn.
        const std::string& name = GetParam().name;
        FakeGame& mode = game();
        CanvasControl& canvas = *mode.canvas;
        mode.cleanScene();
        if (name == "chooser_online") {
            auto chooser = rt::make<QuizDificulty>(mode, canvas, 6);
            chooser->update({{"my_score", 96}, {"leader_score", 148}, {"promotion_zone", 110}});
            mode.quizDificulty = chooser;
            step(2000);
        } else if (name == "chooser_warmup") {
            auto chooser = rt::make<QuizDificultyWarmUp>(mode, canvas, 7);
            chooser->update({{"last_answer", 48},
                             {"section_score", 1320},
                             {"correct_answers", 5},
                             {"total_answers", 6}});
            mode.quizDificulty = chooser;
        } else if (name == "chooser_playpass") {
            std::vector<RankedUserModel> players;
            const char* names[] = {"ANA", "RUI", "EVA"};
            // Gives the scores 90, 65 and 40 at places 1 to 3.
            for (int i = 0; i < 3; ++i) {
                players.emplace_back(0, i + 1, 0, 0, names[i], 90 - 25 * i);
            }
            // The second player, RUI, is the one marked as playing.
            players[1].playing = true;
            mode.quizDificulty = rt::make<QuizDificultyPlayPass>(mode, canvas, 2, players);
        } else if (name.starts_with("question")) {
            QuestionVO q(
                nlohmann::json{{"id", 1042},
                               {"question",
                                "Which club won the first edition of the European Champion Clubs' "
                                "Cup in 1956?"},
                               {"answer0", "AC Milan"},
                               {"answer1", "Stade de Reims"},
                               {"answer2", "Real Madrid"},
                               {"answer3", "Benfica"},
                               {"level", 4},
                               {"correct_answer", 2}});
            // All three question cases spend the same 5.5 seconds on the clock, so they differ
            // only by the tap after the fourth second: none, the correct index 2, or the wrong
            // index 1.
            mode.quizQuestion = rt::make<QuizQuestion>(mode, canvas, q, 6, 2);
            step(4000);
            if (name == "question_right") {
                tapAnswer(2);
            } else if (name == "question_wrong") {
                tapAnswer(1);
            }
            step(1500);
        } else if (name == "countdown") {
            mode.quizCount = rt::make<QuizCountDown>(mode, canvas, 3);
            mode.quizCount->startTimer();
            // One tick of three has passed, so the label shows 2 and the end of the count is still
            // two seconds away.
            step(1000);
        } else if (name == "ranking") {
            // The player last: where fewer rows show, the list opens scrolled to the own row.
            mode.quizTempScores =
                rt::make<QuizQuestionScores>(mode, canvas, rankingRows(10, 10), 5);
            step(2000);
        } else if (name == "waiting") {
            // With a time-out of 5 the bar stands still for one second and then shrinks for 3.5.
            // Two seconds in, it is caught part-way, before its time-out signal.
            mode.quizTempWait = rt::make<QuizRoundWaiting>(mode, canvas, 5);
            step(2000);
        } else if (name.starts_with("final")) {
            // The ninth win makes the tenth: the cup variant; any other count the plain one.
            user().gamesWon = name == "final" ? 9 : 4;
            std::vector<RankedUserModel> rows = rankingRows(12, 1);
            // The own row is passed a second time, apart from the list. That argument is what
            // brings up the statistics pop-up; without it only the list is shown.
            kept_ = rt::make<QuizRoundScores>(mode, canvas, rows, rows[0]);
            step(1000);
        }
    }

    // Taps the answer at place `i` counted from the top, 0 to 3. The order of the button list is
    // not relied on: the answers are picked by name and sorted by their y. The count check comes
    // before the index is used.
    void tapAnswer(int i) {
        std::vector<StageButton> answers;
        for (const StageButton& button : StageButtons::list(stage())) {
            if (button.name == "btAnswerDown") {
                answers.push_back(button);
            }
        }
        std::sort(answers.begin(), answers.end(),
                  [](const StageButton& a, const StageButton& b) { return a.rect.y < b.rect.y; });
        ASSERT_EQ(answers.size(), 4u);
        const rt::Rect& r = answers[i].rect;
        host().press(r.x + r.width / 2, r.y + r.height / 2);
        host().release(r.x + r.width / 2, r.y + r.height / 2);
    }

    rt::Ref<rt::RefCounted> kept_;
};

TEST_P(QuizGoldenTest, Looks) {
    build();
    // The background picture loads on the clock.
    step(100);
    // The picture's name repeats the case and size, for example quiz/final_320x480, so each case
    // needs its own stored picture.
    EXPECT_MATCHES_GOLDEN(*renderStage(stage()),
                          fmt::format("quiz/{}_{}x{}", GetParam().name, GetParam().screen.width,
                                      GetParam().screen.height));
}

// Crosses eleven screens with four sizes, 44 cases in all. A name added here needs a branch in
// build, or the picture shows no step screen. Names that begin with "question" or "final" fall
// into the shared branches.
std::vector<Case> cases() {
    std::vector<Case> all;
    for (const char* name :
         {"chooser_online", "chooser_warmup", "chooser_playpass", "question", "question_right",
          "question_wrong", "countdown", "ranking", "waiting", "final", "final_plain"}) {
        for (Screen screen :
             {Screen{320, 480}, Screen{720, 1280}, Screen{1080, 1920}, Screen{1536, 2048}}) {
            all.push_back({name, screen});
        }
    }
    return all;
}

// Test names may hold only letters, digits and underscores, which the case names and the "x"
// between the sizes respect.
INSTANTIATE_TEST_SUITE_P(Screens, QuizGoldenTest, testing::ValuesIn(cases()), [](const auto& info) {
    return fmt::format("{}_{}x{}", info.param.name, info.param.screen.width,
                       info.param.screen.height);
});

}  // namespace
}  // namespace quiz_test
