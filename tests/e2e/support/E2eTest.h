#pragma once
// The fixture of the end-to-end tests: a folder of the test's own, the development server on
// free loopback ports with a fresh database, a package copy pointing at it and a store folder
// for the game; games run as child processes with a script, each bounded in time. On a
// failure the server's log and the games' output are printed and the folder is kept.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/support/DevServerProcess.h"
#include "e2e/support/Process.h"
#include "runtime/display/BitmapData.h"
#include "support/TempDir.h"

namespace e2e {

using namespace std::chrono_literals;

struct GameOptions {
    int width = 320;
    int height = 480;
    bool headless = true;
    bool fastClock = true;
    /// How long the game may take before it is killed.
    milliseconds timeout = 60s;
    /// The game's store folder; empty for the test's one.
    std::filesystem::path store;
    /// Started as scripts/play.sh starts it: from the folder above "build/play", with the
    /// executable and the package given by relative paths.
    bool playCommandPaths = false;
};

class E2eTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the game with `script`; the fixture keeps the process.
    Process& startGame(const std::string& script, const GameOptions& options = {});
    /// Runs the game with `script` to its end; returns its exit status (nothing when killed).
    std::optional<int> playGame(const std::string& script, const GameOptions& options = {});
    /// The output of the last game started.
    const std::string& gameOutput() const;

    /// An item of the game's store as the game reads it; `storeItem` writes one.
    std::string storedItem(const std::string& key) const;
    /// Into the store folder `store`, the test's one when empty.
    void storeItem(const std::string& key, const std::string& value,
                   const std::filesystem::path& store = {}) const;

    /// A file in the test's folder (scripts run there, so shots land there too).
    std::filesystem::path file(const std::string& name) const { return folder_ / name; }
    /// A screenshot the game wrote; fails the test when it is missing.
    rt::Ref<rt::BitmapData> loadShot(const std::string& name) const;

    test_support::TempDir folder_{"zq-e2e"};
    /// Simulated players the server counts as online; set before SetUp runs.
    int bots_ = 0;
    /// The server's clock and every game's run this many times faster; set before SetUp runs.
    /// Games then follow the wall clock (scaled), never the fast clock.
    int timeScale_ = 1;
    /// The server's question bank; empty for its own. Set before SetUp runs.
    std::filesystem::path questions_;
    std::unique_ptr<DevServerProcess> server_;
    std::filesystem::path package_;
    std::filesystem::path store_;
    std::vector<std::unique_ptr<Process>> games_;
};

/// The lines of `text` that hold every one of `parts`.
int countLines(const std::string& text, const std::vector<std::string>& parts);
/// The lines of `output` that start with `prefix`, prefix cut off.
std::vector<std::string> linesStartingWith(const std::string& output, const std::string& prefix);

}  // namespace e2e
