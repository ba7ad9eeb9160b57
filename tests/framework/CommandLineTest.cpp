/*
 * Checks how an argument list turns into host options, launch parameters or an error text. Parsing
 * reports a problem through the error field instead of throwing, so an empty error means success.
 */
#include <gtest/gtest.h>

#include "init/CommandLine.h"

namespace {

TEST(CommandLine, SplitsHostOptionsFromLaunchParameters) {
    // Values may follow as the next argument or after an equals sign. NAME=value entries that are
    // no host option become launch parameters, and EMPTY keeps its place with an empty value.
    CommandLine line =
        CommandLine::parse({"--headless", "--size", "320x480", "--package=/tmp/p", "--run-ms",
                            "250", "--API_URL=http://127.0.0.1:1/", "--EMPTY="});
    EXPECT_EQ(line.error, "");
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.width, 320);
    EXPECT_EQ(line.height, 480);
    EXPECT_EQ(line.packageDir, "/tmp/p");
    EXPECT_EQ(line.runMs, 250);
    EXPECT_EQ(line.parameters,
              (LaunchParameters{{"API_URL", "http://127.0.0.1:1/"}, {"EMPTY", ""}}));
}

TEST(CommandLine, TakesTraceAndHelpAsSwitches) {
    CommandLine line = CommandLine::parse({"--trace", "--headless"});
    EXPECT_EQ(line.error, "");
    EXPECT_TRUE(line.trace);
    EXPECT_FALSE(line.help);
    EXPECT_TRUE(CommandLine::parse({"--help"}).help);
    EXPECT_EQ(CommandLine::parse({"--help"}).error, "");
    EXPECT_FALSE(CommandLine::parse({}).trace) << "the trace is off unless asked for";
}

TEST(CommandLine, DefaultsToTheWindowAtPhoneSize) {
    CommandLine line = CommandLine::parse({});
    EXPECT_FALSE(line.headless);
    EXPECT_EQ(line.width, 360);
    EXPECT_EQ(line.height, 640);
    // No run time is set unless one is given.
    EXPECT_FALSE(line.runMs);
}

TEST(CommandLine, RefusesWhatItCannotUse) {
    // Refused in turn: a bare word, an empty name, a size that is no number pair, a zero width, a
    // missing value, a negative time and an unknown switch.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"game"},
                                               {"--"},
                                               {"--size", "big"},
                                               {"--size=0x10"},
                                               {"--size"},
                                               {"--run-ms=-5"},
                                               {"--verbose"}}) {
        EXPECT_NE(CommandLine::parse(arguments).error, "") << arguments[0];
    }
}

}  // namespace
