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
    EXPECT_EQ(line.parameters, (LaunchParameters{{"X", "1"}}));

    CommandLine plain = CommandLine::parse({"--script=run.txt"});
    EXPECT_EQ(plain.error, "") << "a window may follow a script too";
    EXPECT_FALSE(plain.fastClock);
    EXPECT_FALSE(plain.assumeOnline);
}

TEST(ScriptedRunOptions, RefuseWhatCannotGoTogether) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {{"--fast-clock"}, "--fast-clock needs --headless"},
             {{"--headless", "--run-ms", "10", "--script", "a"},
              "--run-ms and --script do not go together"},
             {{"--script"}, "--script needs a value"},
         }) {
        EXPECT_EQ(CommandLine::parse(c.arguments).error, c.error) << c.arguments.back();
    }
}

}  // namespace
