/*
 * Checks how CommandLine::parse reads the switches of scripted runs, without starting a game. One
 * test reads back the fields that accepted argument lists fill in; the other walks a table of
 * refused lists and compares the error text. An empty error stands for an accepted list.
 */
#include <gtest/gtest.h>

#include "init/CommandLine.h"

namespace {

TEST(ScriptedRunOptions, AreHostOptions) {
    CommandLine line = CommandLine::parse(
        {"--headless", "--script", "run.txt", "--fast-clock", "--assume-online", "--X=1"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.scriptPath, "run.txt");
    EXPECT_TRUE(line.fastClock);
    EXPECT_TRUE(line.assumeOnline);
    // The whole map is compared, so a host switch that slipped into the parameters would fail
    // here; only X with value 1 may remain.
    EXPECT_EQ(line.parameters, (LaunchParameters{{"X", "1"}}));

    CommandLine plain = CommandLine::parse({"--script=run.txt"});
    EXPECT_EQ(plain.error, "") << "a window may follow a script too";
    EXPECT_FALSE(plain.fastClock);
    EXPECT_FALSE(plain.assumeOnline);
    EXPECT_EQ(plain.timeScale, 1);

    EXPECT_EQ(CommandLine::parse({"--headless", "--time-scale", "20"}).timeScale, 20);
    EXPECT_EQ(CommandLine::parse({"--time-scale=5"}).timeScale, 5) << "a window runs faster too";

    EXPECT_FALSE(plain.composite) << "a headless run draws only for screenshots";
    EXPECT_TRUE(CommandLine::parse({"--headless", "--composite"}).composite);
    // The list has no --composite: the frame log has to turn compositing on by itself.
    CommandLine logged = CommandLine::parse({"--headless", "--frame-log", "frames.txt"});
    EXPECT_EQ(logged.error, "");
    EXPECT_EQ(logged.frameLogPath, "frames.txt");
    EXPECT_TRUE(logged.composite) << "a frame log needs every frame drawn";
}

TEST(ScriptedRunOptions, RefuseWhatCannotGoTogether) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Each list breaks a single rule; the bare --frame-log, for one, comes with --headless so that
    // just its value is missing. 0 and 101 lie right outside the range, and 2x catches a parser
    // that stops after the digit and accepts 2.
    for (const Case& c : std::vector<Case>{
             {{"--fast-clock"}, "--fast-clock needs --headless"},
             {{"--headless", "--run-ms", "10", "--script", "a"},
              "--run-ms and --script do not go together"},
             {{"--script"}, "--script needs a value"},
             {{"--headless", "--fast-clock", "--time-scale", "10"},
              "--fast-clock and --time-scale do not go together"},
             {{"--composite"}, "--composite needs --headless"},
             {{"--frame-log", "frames.txt"}, "--frame-log needs --headless"},
             {{"--headless", "--frame-log"}, "--frame-log needs a value"},
             {{"--time-scale", "0"}, "--time-scale takes a whole number from 1 to 100"},
             {{"--time-scale", "101"}, "--time-scale takes a whole number from 1 to 100"},
             {{"--time-scale", "2x"}, "--time-scale takes a whole number from 1 to 100"},
         }) {
        // The last argument labels the failing row, so no list may be empty.
        EXPECT_EQ(CommandLine::parse(c.arguments).error, c.error) << c.arguments.back();
    }
}

}  // namespace
