// Scripts list the canvas buttons a press reaches and press them by region name, at any size.

#include <sstream>

#include "init/HeadlessTarget.h"
#include "init/Pacer.h"
#include "init/ScriptRunner.h"
#include "quiz/QuizFixture.h"
#include "view/game/online/QuizDificulty.h"

namespace quiz_test {
namespace {

// The parameter is the stage width in pixels. Both streams belong to the test object, so output
// from several scripts run in one test would pile up in them.
class ScriptButtonsTest : public QuizFixture, public testing::WithParamInterface<int> {
  protected:
    // The height follows in whole numbers at 16 to 9: 320 gives 568 (5120 / 9, rounded down) and
    // 1080 gives 1920.
    void SetUp() override { startOn(GetParam(), GetParam() * 16 / 9); }

    // Parses and runs a script against the fixture's host and returns the runner's exit code. A
    // source that does not parse records a failure and gives -1, a code no test here expects. The
    // pacer's clock stays at 0 and its second callback does nothing, so neither uses real time.
    int run(const std::string& source) {
        std::string error;
        auto script = Script::parse(source, error);
        EXPECT_TRUE(script) << error;
        Pacer pacer([] { return rt::Millis(0); }, [](rt::Millis) {});
        pacer.setFast({});
        HeadlessTarget target(host(), pacer);
        ScriptRunner runner(target, {[] { return std::string("quiz"); }, [] { return true; }}, out,
                            errors);
        return script ? runner.run(*script) : -1;
    }

    std::ostringstream out;
    std::ostringstream errors;
};

TEST_P(ScriptButtonsTest, ButtonsListsEachPressableButtonAndTapPressesItByName) {
    MainModel::ROOM->question = 1;
    auto chooser = rt::make<QuizDificulty>(game(), *game().canvas, 6);
    EXPECT_EQ(run("buttons\ntap @btLevel4Up\nbuttons"), 0);
    ASSERT_EQ(game().choices.size(), 1u);
    EXPECT_EQ(game().choices[0].level, 4);

    std::istringstream lines(out.str());
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_TRUE(line.starts_with("button: ")) << line;
        // The prefix "button: " is 8 characters long, so the name starts at index 8 and ends
        // before the next space. For "btLevel5Up" that space is at 18, giving a length of 10.
        names.push_back(line.substr(8, line.find(' ', 8) - 8));
    }
    // Before: the six levels topmost first, then the top bar's back control and its press
    // area; after the press the grid is locked and only the back control is left.
    EXPECT_EQ(names,
              (std::vector<std::string>{"btLevel6Up", "btLevel5Up", "btLevel4Up", "btLevel3Up",
                                        "btLevel2Up", "btLevel1Up", "-", "btBack", "-", "btBack"}));
}

TEST_P(ScriptButtonsTest, ThePrintedRectangleIsTheButtonInStagePixels) {
    auto chooser = rt::make<QuizDificulty>(game(), *game().canvas, 6);
    run("buttons");
    const auto level5 = StageButtons::find(stage(), "btLevel5Up");
    ASSERT_TRUE(level5);
    EXPECT_NEAR(level5->rect.width, 145 * Device::fratio, 1);
    std::ostringstream expected;
    // The casts drop the fraction, so the expected line holds whole pixels even where scaling
    // gives a fractional rectangle.
    expected << "button: btLevel5Up " << static_cast<int>(level5->rect.x) << " "
             << static_cast<int>(level5->rect.y) << " " << static_cast<int>(level5->rect.width)
             << " " << static_cast<int>(level5->rect.height) << "\n";
    EXPECT_NE(out.str().find(expected.str()), std::string::npos) << out.str();
}

TEST_P(ScriptButtonsTest, ANameWithNoButtonFailsTheScriptWithItsLine) {
    // No chooser is made here, so the name on the script's second line matches nothing.
    EXPECT_EQ(run("wait 10\ntap @btLevel4Up\nwait 10"), 65);
    EXPECT_EQ(errors.str(), "script line 2: no button @btLevel4Up on the stage\n");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScriptButtonsTest, testing::Values(320, 1080));

}  // namespace
}  // namespace quiz_test
