/*
 * Checks how script text becomes commands, without running any of them. Valid lines go through
 * only(), which parses one line and hands back its command for the fields to be compared.
 * Malformed sources must give no script and an exact error text with the number of the line,
 * counted from 1. Loading from a file follows the same rules and puts the file's path into the
 * error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "init/Script.h"
#include "runtime/display/InputEvents.h"
#include "support/TempDir.h"

namespace {

// Uses EXPECT and not ASSERT, because ASSERT can leave only functions that return void. After a
// failure it returns a default command, so the caller's checks still have something to read.
ScriptCommand only(const std::string& line) {
    std::string error;
    auto script = Script::parse(line, error);
    EXPECT_TRUE(script) << line << ": " << error;
    EXPECT_EQ(script ? script->commands.size() : 0u, 1u) << line;
    return script && !script->commands.empty() ? script->commands[0] : ScriptCommand{};
}

TEST(Script, ReadsEveryCommand) {
    EXPECT_EQ(only("wait 1500").ms, 1500);
    // Coordinates may have a fraction or be negative, unlike the milliseconds of a wait, where -5
    // is refused below.
    ScriptCommand tap = only("tap 96 375.5");
    EXPECT_EQ(tap.verb, ScriptVerb::Tap);
    EXPECT_EQ(tap.x, 96);
    EXPECT_EQ(tap.y, 375.5);
    EXPECT_EQ(only("press 1 2").verb, ScriptVerb::Press);
    EXPECT_EQ(only("move -3 2").x, -3);
    EXPECT_EQ(only("release 1 2").verb, ScriptVerb::Release);
    EXPECT_EQ(only("key back").keyCode, rt::KeyboardEvent::BACK);
    EXPECT_EQ(only("key enter").keyCode, rt::KeyboardEvent::ENTER);
    // The text is the rest of the line as written, blanks included.
    EXPECT_EQ(only("type Ana  Maria ").text, "Ana  Maria ");
    EXPECT_EQ(only("shot out/home.png").text, "out/home.png");
    EXPECT_EQ(only("section").verb, ScriptVerb::Section);
    EXPECT_EQ(only("texts").verb, ScriptVerb::Texts);
    ScriptCommand await = only("await home 8000");
    EXPECT_EQ(await.text, "home");
    EXPECT_EQ(await.ms, 8000);
    EXPECT_FALSE(await.byName);
    // The @ marks a name instead of a section path: it sets byName and is not kept in the text.
    ScriptCommand awaitButton = only("await @btLevel4Up 30000");
    EXPECT_TRUE(awaitButton.byName);
    EXPECT_EQ(awaitButton.text, "btLevel4Up");
    EXPECT_EQ(awaitButton.ms, 30000);
    ScriptCommand go = only("goto register");
    EXPECT_EQ(go.verb, ScriptVerb::Goto);
    EXPECT_EQ(go.text, "register");
    EXPECT_EQ(only("quit").verb, ScriptVerb::Quit);
    EXPECT_EQ(only("buttons").verb, ScriptVerb::Buttons);
    ScriptCommand mark = only("mark slide");
    EXPECT_EQ(mark.verb, ScriptVerb::Mark);
    EXPECT_EQ(mark.text, "slide");
    // The dash is kept as the text; the parser does not turn it into an empty name.
    EXPECT_EQ(only("mark -").text, "-");
    for (const char* line : {"tap @btLevel3Up", "press @btLevel3Up", "release @btLevel3Up"}) {
        ScriptCommand named = only(line);
        EXPECT_TRUE(named.byName) << line;
        EXPECT_EQ(named.text, "btLevel3Up") << line;
    }
    EXPECT_FALSE(only("tap 1 2").byName);
}

TEST(Script, SkipsBlankAndCommentLinesButCountsThem) {
    std::string error;
    auto script = Script::parse("# sign in\n\n  wait 10\r\n\t\nquit\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].line, 3);
    EXPECT_EQ(script->commands[0].ms, 10);
    EXPECT_EQ(script->commands[1].line, 5);
}

TEST(Script, RefusesAMalformedLineWithItsNumber) {
    struct Case {
        std::string source;
        std::string error;
    };
    // The whole message is compared. A number must fill its word, so "10ms" is refused, and so is
    // "nan", which common number parsers accept. Commands are case-sensitive, extra words are an
    // error, and `move` takes no @NAME although tap, press and release do.
    for (const Case& c : std::vector<Case>{
             {"jump 1 2", "line 1: unknown command \"jump\""},
             {"wait 1\nwait", "line 2: wait takes a number of milliseconds"},
             {"wait -5", "line 1: wait takes a number of milliseconds"},
             {"wait 10ms", "line 1: wait takes a number of milliseconds"},
             {"\n\ntap 1", "line 3: tap takes X Y in stage pixels or @NAME"},
             {"move 1 two", "line 1: move takes X Y in stage pixels"},
             {"press 1 2 3", "line 1: press takes X Y in stage pixels or @NAME"},
             {"release nan 1", "line 1: release takes X Y in stage pixels or @NAME"},
             {"key home", "line 1: key takes back, enter or backspace"},
             {"type", "line 1: type takes the text to type"},
             {"shot home.jpg", "line 1: shot takes one FILE.png"},
             {"shot a b.png", "line 1: shot takes one FILE.png"},
             {"await home",
              "line 1: await takes a section path or @NAME and a number of milliseconds"},
             {"goto", "line 1: goto takes a section path"},
             {"goto home now", "line 1: goto takes a section path"},
             {"section now", "line 1: section takes nothing"},
             {"tap @", "line 1: tap takes X Y in stage pixels or @NAME"},
             {"move @btBack", "line 1: move takes X Y in stage pixels"},
             {"tap @btBack 2", "line 1: tap takes X Y in stage pixels or @NAME"},
             {"buttons all", "line 1: buttons takes nothing"},
             {"quit 0", "line 1: quit takes nothing"},
             {"mark", "line 1: mark takes a name, or - for none"},
             {"mark home slide", "line 1: mark takes a name, or - for none"},
             {"WAIT 10", "line 1: unknown command \"WAIT\""},
         }) {
        // A new string for each case, so a message left from the case before cannot pass for this
        // one.
        std::string error;
        EXPECT_FALSE(Script::parse(c.source, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

TEST(Script, LoadNamesTheFileInItsErrors) {
    test_support::TempDir temp{"harness-script"};
    // A reference into the temporary folder object, which therefore has to live until the end of
    // the test.
    const std::filesystem::path& dir = temp.path();
    std::string error;
    EXPECT_FALSE(Script::load((dir / "missing-script.txt").string(), error));
    EXPECT_EQ(error, "cannot read the script " + (dir / "missing-script.txt").string());
    // On POSIX systems a folder may open like a file and fail when it is read, so a successful
    // open is not enough to accept it.
    EXPECT_FALSE(Script::load(dir.string(), error)) << "a folder is not a script";

    std::filesystem::path file = dir / "harness-script.txt";
    // The stream is a temporary that is closed at the end of this statement, so the text is on
    // file before load() reads it. The valid first line does not save the script: one bad line
    // refuses it all.
    std::ofstream(file) << "wait 5\nfly\n";
    EXPECT_FALSE(Script::load(file.string(), error));
    EXPECT_EQ(error, file.string() + ": line 2: unknown command \"fly\"");

    // Opening for writing empties the file. An empty script is valid and has no commands, unlike
    // one that cannot be read.
    std::ofstream(file) << "";
    auto empty = Script::load(file.string(), error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->commands.empty());
}

}  // namespace
