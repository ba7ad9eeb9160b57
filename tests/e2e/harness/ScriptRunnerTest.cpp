/*
 * Runs short scripts against a headless stage and checks what they leave behind: the game clock,
 * the events the button received, the printed output, the error text and the returned status. The
 * fixture holds the clock, stage, pacer, target and a section that the script can read and change.
 * Its run() parses the source and gives it to a new ScriptRunner, so state carries over between
 * two runs in one test. Timed changes are put on the same clock with callLater before the run, and
 * happen while a wait or an await moves that clock on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "init/HeadlessTarget.h"
#include "init/ScriptRunner.h"
#include "runtime/core/NativeApplication.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/image/Picture.h"
#include "support/TempDir.h"

namespace {

/// A headless stage with a 100 by 100 target at (50, 50), run by the script on a fast clock.
class ScriptRunnerTest : public testing::Test {
  protected:
    // The pacer's wall clock stands still and its sleep does nothing. With setFast and no busy
    // test it does not wait at all, so a script's seconds pass at once.
    ScriptRunnerTest() : pacer_([] { return rt::Millis(0); }, [](rt::Millis) {}) {
        pacer_.setFast({});
        // The application object is shared by the whole process. It is reset here and in the
        // destructor, so that an exit request from one test does not end the script of the next.
        rt::NativeApplication::instance().reset();
        button_->graphics().beginFill(0x336699);
        button_->graphics().drawRect(0, 0, 100, 100);
        button_->graphics().endFill();
        button_->setX(50);
        button_->setY(50);
        host_.stage().addChild(button_);
        for (const std::string& type :
             {rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_MOVE, rt::MouseEvent::MOUSE_UP}) {
            // The type is captured by value, since the loop variable is gone when the events
            // arrive.
            button_->addListener(type, [this, type](rt::Event&) { events_.push_back(type); });
        }
    }
    ~ScriptRunnerTest() override { rt::NativeApplication::instance().reset(); }

    // A source that does not parse fails the test and gives -1, a status none of the tests
    // expects. Output and errors are appended to the same streams on each call.
    int run(const std::string& source) {
        std::string error;
        auto script = Script::parse(source, error);
        EXPECT_TRUE(script) << error;
        ScriptRunner runner(target_, probe_, out_, errors_);
        return script ? runner.run(*script) : -1;
    }
    rt::Millis now() const { return clock_.now(); }

    // Members are built in the order they are declared: the host needs the clock, and the target
    // needs the host and the pacer.
    rt::Clock clock_;
    rt::HeadlessHost host_{320, 480, clock_};
    Pacer pacer_;
    HeadlessTarget target_{host_, pacer_};
    std::string section_ = "login";
    // The section is read from and written to section_, so a goto shows in the next `section`
    // command. Paths other than home and register are refused with false.
    ScriptRunner::Probe probe_{[this] { return section_; }, [] { return true; },
                               [this](const std::string& path) {
                                   if (path != "home" && path != "register") {
                                       return false;
                                   }
                                   section_ = path;
                                   return true;
                               }};
    std::ostringstream out_;
    std::ostringstream errors_;
    rt::Ref<rt::Sprite> button_ = rt::make<rt::Sprite>();
    std::vector<std::string> events_;
};

TEST_F(ScriptRunnerTest, WaitsRunExactlyTheirGameTime) {
    EXPECT_EQ(run("wait 1000\nwait 5"), 0);
    EXPECT_EQ(now(), 1005);
}

TEST_F(ScriptRunnerTest, PointerCommandsReachWhatIsUnderTheStagePoint) {
    // The button covers 50 to 150 both ways, so the tap at 60 60 gives a down and an up, and the
    // one at 10 10 gives nothing. The drag then adds a down, a move and an up.
    EXPECT_EQ(run("tap 60 60\ntap 10 10\npress 100 100\nmove 120 120\nrelease 120 120"), 0);
    EXPECT_EQ(events_,
              (std::vector<std::string>{rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_UP,
                                        rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_MOVE,
                                        rt::MouseEvent::MOUSE_UP}));
}

TEST_F(ScriptRunnerTest, KeysAndTextGoToTheStage) {
    std::vector<std::uint32_t> keys;
    host_.stage().addListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event& e) {
        keys.push_back(static_cast<rt::KeyboardEvent&>(e).keyCode);
    });
    EXPECT_EQ(run("key back\nkey backspace"), 0);
    EXPECT_EQ(keys,
              (std::vector<std::uint32_t>{rt::KeyboardEvent::BACK, rt::KeyboardEvent::BACKSPACE}));

    rt::NativeApplication::instance().reset();
    auto field = rt::make<rt::TextField>();
    field->setType(rt::TextFieldType::INPUT);
    host_.stage().addChild(field);
    // Typed text goes to the stage, which passes it to the field that has the focus.
    host_.stage().setFocus(field.get());
    EXPECT_EQ(run("type Ana Maria"), 0);
    EXPECT_EQ(field->text(), "Ana Maria");
}

TEST_F(ScriptRunnerTest, SectionAndTextsPrintWhatShows) {
    auto shown = rt::make<rt::TextField>();
    shown->setText("ONLINE PLAYERS 3");
    auto twoLines = rt::make<rt::TextField>();
    twoLines->setText("E2E\nPLAYER");
    auto hidden = rt::make<rt::TextField>();
    hidden->setText("hidden");
    hidden->setVisible(false);
    auto away = rt::make<rt::TextField>();
    away->setText("slid away");
    away->setY(-500);
    for (auto& field : {shown, twoLines, hidden, away}) {
        host_.stage().addChild(field);
    }
    EXPECT_EQ(run("section\ntexts"), 0);
    // The line break inside a text is printed as a backslash and an n, so each text keeps to one
    // line. The invisible field and the one at y -500, above the stage, are left out.
    EXPECT_EQ(out_.str(), "section: login\ntext: ONLINE PLAYERS 3\ntext: E2E\\nPLAYER\n");
}

TEST_F(ScriptRunnerTest, AwaitRunsUntilTheSectionShows) {
    clock_.callLater(500, [this] { section_ = "home"; });
    EXPECT_EQ(run("await home 3000\nsection"), 0);
    EXPECT_GE(now(), 500);
    // The await ends soon after the change at 500 and does not use up its limit of 3000.
    EXPECT_LT(now(), 600);
    EXPECT_EQ(out_.str(), "section: home\n");
}

TEST_F(ScriptRunnerTest, GotoGoesToADeclaredSectionAndFailsOnAnUnknownOne) {
    EXPECT_EQ(run("goto register\nsection\ngoto nowhere\nsection"), ScriptRunner::kCommandFailed);
    EXPECT_EQ(out_.str(), "section: register\n");
    EXPECT_EQ(errors_.str(), "script line 3: goto nowhere: no such section\n");
}

TEST_F(ScriptRunnerTest, AFailingCommandStopsTheRunWithItsLine) {
    EXPECT_EQ(run("wait 10\n\nawait home 300\nsection"), ScriptRunner::kCommandFailed);
    EXPECT_EQ(errors_.str(),
              "script line 3: await home: the section is still \"login\" after 300 ms\n");
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(now(), 310);

    // Swapping with a new stream empties errors_; otherwise the first run's message would still
    // stand before the second.
    std::ostringstream().swap(errors_);
    test_support::TempDir temp{"harness-runner"};
    std::string folder = (temp / "no-such-folder").string();
    EXPECT_EQ(run("shot " + folder + "/x.png"), ScriptRunner::kCommandFailed);
    EXPECT_EQ(errors_.str(), "script line 1: cannot write " + folder + "/x.png\n");
}

TEST_F(ScriptRunnerTest, ShotsSaveTheStageAsDrawn) {
    test_support::TempDir temp{"harness-shot"};
    std::string path = (temp / "harness-shot.png").string();
    EXPECT_EQ(run("shot " + path), 0);
    rt::Ref<rt::BitmapData> shot = rt::Picture::load(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 320);
    // The mask drops the alpha byte. The point 100 100 lies on the button and 10 10 on the white
    // stage.
    EXPECT_EQ(shot->getPixel32(100, 100) & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(shot->getPixel32(10, 10) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ScriptRunnerTest, EveryFrameThatDrawsIsLoggedUnderTheMarkBeforeIt) {
    target_.logFrames();
    clock_.callLater(100, [this] { button_->setX(60); });
    clock_.callLater(250, [this] { button_->setX(70); });
    // The mark changes at 50 and again at 200, so the move at 100 is logged under "slide" and the
    // one at 250 under "-".
    EXPECT_EQ(run("wait 50\nmark slide\nwait 150\nmark -\nwait 100"), 0);
    // Composited without a screenshot: the frame shows the last move.
    EXPECT_EQ(host_.compositor().frame().getPixel32(65, 100) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(host_.compositor().frame().getPixel32(75, 100) & 0xFFFFFF, 0x336699u);

    std::ostringstream log;
    target_.writeFrameLog(log);
    std::istringstream lines(log.str());
    std::vector<std::string> marks;
    std::vector<long> damage;
    std::string mark;
    double renderUs = -1, copyUs = -1;
    long pixels = 0;
    while (lines >> mark >> renderUs >> copyUs >> pixels) {
        marks.push_back(mark);
        damage.push_back(pixels);
        EXPECT_GE(renderUs, 0);
        EXPECT_GT(copyUs, 0) << "the whole frame is copied";
    }
    // Reading stops at the end of the log or at a field that does not parse; eof tells the two
    // apart.
    EXPECT_TRUE(lines.eof()) << log.str();
    // The first frame draws the whole stage, each move only what it covered.
    EXPECT_EQ(marks, (std::vector<std::string>{"-", "slide", "-"})) << log.str();
    ASSERT_EQ(damage.size(), 3u);
    EXPECT_EQ(damage[0], 320 * 480);
    for (long moved : {damage[1], damage[2]}) {
        // A move of 10 touches the old and the new place of the button: from 50-150 to 60-160 is
        // 110 by 100 pixels, the least that must be redrawn. A full 320 by 480 would mean that the
        // whole stage was drawn again.
        EXPECT_GE(moved, 110 * 100);
        EXPECT_LT(moved, 320 * 480);
    }
}

TEST_F(ScriptRunnerTest, QuitEndsTheRunThroughTheApplication) {
    bool exiting = false;
    rt::NativeApplication::instance().addListener(rt::Event::EXITING,
                                                  [&](rt::Event&) { exiting = true; });
    // A quit is a success: the status is 0, and `section` after it prints nothing.
    EXPECT_EQ(run("quit\nsection"), 0);
    EXPECT_TRUE(exiting);
    EXPECT_TRUE(rt::NativeApplication::instance().exitRequested());
    EXPECT_EQ(out_.str(), "");
}

TEST_F(ScriptRunnerTest, TheApplicationEndingTheRunStopsTheScriptWithItsStatus) {
    clock_.callLater(200, [] { rt::NativeApplication::instance().exit(3); });
    // The exit at 200 cuts the wait short, and its status 3 becomes the result of the run.
    EXPECT_EQ(run("wait 1000\nsection"), 3);
    EXPECT_LT(now(), 300);
    EXPECT_EQ(out_.str(), "");
}

}  // namespace
