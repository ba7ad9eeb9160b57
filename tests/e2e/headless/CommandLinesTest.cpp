// The command lines of the game and the development server as a terminal sees them: --help
// prints the usage on standard output and succeeds, an unknown argument is named on standard
// error with the usage and ends with 64, and the game's trace lines show only with --trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "e2e/support/Process.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
};

/// Runs `program` with `arguments` twice through the shell, once for each output stream.
Outcome run(const std::string& program, const std::string& arguments,
            const std::vector<std::string>& environment = {}) {
    auto stream = [&](const char* drop) {
        Process process(
            {{"/bin/sh", "-c", "\"$0\" " + arguments + " " + drop, program}, environment, {}});
        std::optional<int> status = process.wait(60s);
        return std::make_pair(status, process.output());
    };
    auto [status, out] = stream("2>/dev/null");
    auto [errStatus, err] = stream("2>&1 >/dev/null");
    EXPECT_EQ(errStatus, status);
    return {status, out, err};
}

std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct Program {
    const char* name;
    const char* path;
    const char* usage;
};

void PrintTo(const Program& c, std::ostream* out) {
    *out << c.name;
}

class CommandLinesTest : public testing::TestWithParam<Program> {};

TEST_P(CommandLinesTest, HelpPrintsTheUsageOnStandardOutput) {
    const Outcome help = run(GetParam().path, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find(GetParam().usage), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
}

TEST_P(CommandLinesTest, AnUnknownArgumentIsNamedWithTheUsageOnStandardError) {
    const Outcome unknown = run(GetParam().path, "--offside");
    EXPECT_EQ(unknown.status, 64);
    EXPECT_EQ(unknown.out, "");
    const std::string first = unknown.err.substr(0, unknown.err.find('\n'));
    EXPECT_NE(first.find("--offside"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find(GetParam().usage), std::string::npos) << unknown.err;
    EXPECT_GT(lines(unknown.err), 1u);
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLinesTest,
                         testing::Values(Program{"game", ZQ_GAME, "Usage: zulmo-quiz"},
                                         Program{"devserver", ZQ_DEVSERVER,
                                                 "usage: zulmo-devserver"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameTrace, TheConsoleTraceShowsOnlyWithTrace) {
    test_support::TempDir store{"zq-trace"};
    const std::vector<std::string> environment = {"ZQ_STORE_DIR=" + store.path().string()};
    const std::string common =
        "--headless --run-ms 1000 --package '" + std::string(ZQ_PACKAGE_DIR) + "'";
    const Outcome quiet = run(ZQ_GAME, common, environment);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out.find(":::"), std::string::npos) << quiet.out;
    const Outcome traced = run(ZQ_GAME, common + " --trace", environment);
    EXPECT_EQ(traced.status, 0);
    EXPECT_NE(traced.out.find("::: CentralEventSystem Constructor :::"), std::string::npos)
        << traced.out;
    EXPECT_NE(traced.out.find("[ Version ] 1.0.1"), std::string::npos);
}

}  // namespace
}  // namespace e2e
