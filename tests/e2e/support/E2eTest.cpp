/*
 * Prepares, runs and clears up the surroundings of one end-to-end test. SetUp starts the server
 * and then makes a package that points at it; each game started afterwards gets its own script
 * file and is kept in games_ until TearDown. Tests look at results through the game's output, the
 * items in its store and its screenshots. TearDown writes the logs, decides whether the folder
 * stays, and ends the games before the server.
 */
#include "e2e/support/E2eTest.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "e2e/support/GamePackage.h"
#include "runtime/image/Picture.h"
#include "runtime/store/EncryptedFileStore.h"
#include "view/sections/login/LoginSection.h"

namespace e2e {

void E2eTest::SetUp() {
    // The server comes first because copyPackage writes its addresses, and the ports are known
    // only once it has started. Values set on bots_, timeScale_ or questions_ after this line have
    // no effect on the server.
    server_ = std::make_unique<DevServerProcess>(folder_.path(), bots_, timeScale_, questions_);
    package_ = folder_ / "package";
    store_ = folder_ / "store";
    copyPackage(package_, *server_);
}

// GoogleTest calls this even when SetUp failed, so server_ may be null and games_ empty.
void E2eTest::TearDown() {
    // The logs stay beside the shots, for a look into a kept folder.
    const std::string serverLog = server_ ? server_->log() : "(the server did not start)";
    std::ofstream(file("server.log")) << serverLog;
    for (std::size_t i = 0; i < games_.size(); ++i) {
        std::ofstream(file("game-" + std::to_string(i + 1) + ".log")) << games_[i]->output();
    }
    if (HasFailure()) {
        std::cout << "--- development server ---\n" << serverLog << "\n";
        for (std::size_t i = 0; i < games_.size(); ++i) {
            std::cout << "--- game " << i + 1 << " ---\n" << games_[i]->output() << "\n";
        }
        std::cout << "--- kept the test folder " << folder_.path() << "\n";
        folder_.keep();
    }
    const char* keep = std::getenv("ZQ_KEEP_E2E");
    if (keep && std::string_view(keep) == "1") {
        folder_.keep();
    }
    // Destroying a Process kills a child that still runs. The games go first so that none is left
    // running without its server.
    games_.clear();
    server_.reset();
}

Process& E2eTest::startGame(const std::string& script, const GameOptions& options) {
    // Numbered by the games started so far, plus one: the third game reads script-3, and its
    // output ends up in game-3.log.
    std::filesystem::path scriptFile = file("script-" + std::to_string(games_.size() + 1));
    std::ofstream(scriptFile) << script;
    std::string game = ZQ_GAME;
    std::string package = package_.string();
    if (options.playCommandPaths) {
        const std::filesystem::path play = folder_ / "build" / "play";
        std::filesystem::create_directories(play);
        // A test may start several games this way; the links are made once and then used again.
        if (!std::filesystem::exists(play / "zulmo-quiz")) {
            std::filesystem::create_symlink(ZQ_GAME, play / "zulmo-quiz");
            std::filesystem::create_directory_symlink(package_, play / "package");
        }
        // Relative paths work because the child changes to the test's folder before it runs the
        // program.
        game = "build/play/zulmo-quiz";
        package = "build/play/package";
    }
    std::vector<std::string> arguments = {
        game, "--size", std::to_string(options.width) + "x" + std::to_string(options.height),
        "--package", package, "--script", scriptFile.string(), "--assume-online",
        // The tests read the game's console trace.
        "--trace"};
    if (options.headless) {
        arguments.push_back("--headless");
    }
    // A scaled server clock takes precedence over fastClock: the game gets the same factor, so
    // that both sides measure time alike.
    if (timeScale_ > 1) {
        arguments.push_back("--time-scale");
        arguments.push_back(std::to_string(timeScale_));
    } else if (options.headless && options.fastClock) {
        arguments.push_back("--fast-clock");
    }
    std::vector<std::string> environment = {
        "ZQ_STORE_DIR=" + (options.store.empty() ? store_ : options.store).string()};
    if (!options.headless) {
        // The display stack (D-Bus, drivers loaded at run time) keeps memory to the end that
        // the leak check cannot tell from the game's; headless runs keep the check.
        environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    }
    // Held by pointer, so the references handed out earlier stay valid when the vector grows.
    games_.push_back(
        std::make_unique<Process>(Process::Options{arguments, environment, folder_.path()}));
    return *games_.back();
}

std::optional<int> E2eTest::playGame(const std::string& script, const GameOptions& options) {
    // No value comes back when the game was killed at the timeout or ended by a signal, so
    // comparing with 0 fails in both cases.
    return startGame(script, options).wait(options.timeout);
}

const std::string& E2eTest::gameOutput() const {
    static const std::string none;
    return games_.empty() ? none : games_.back()->output();
}

std::string E2eTest::storedItem(const std::string& key) const {
    rt::EncryptedFileStore store(store_);
    // The main store is a global pointer to a local object here, so it is reset before the object
    // goes out of scope.
    rt::EncryptedStore::setMain(&store);
    std::string value = LoginSection::loadItem(key);
    rt::EncryptedStore::setMain(nullptr);
    return value;
}

void E2eTest::storeItem(const std::string& key, const std::string& value,
                        const std::filesystem::path& folder) const {
    rt::EncryptedFileStore store(folder.empty() ? store_ : folder);
    rt::EncryptedStore::setMain(&store);
    LoginSection::saveItem(key, value);
    rt::EncryptedStore::setMain(nullptr);
}

rt::Ref<rt::BitmapData> E2eTest::loadShot(const std::string& name) const {
    rt::Ref<rt::BitmapData> shot = rt::Picture::load(file(name).string());
    // This does not stop the test: a missing shot is recorded as a failure and a null reference is
    // returned, so callers check it before use.
    EXPECT_TRUE(shot) << "no screenshot " << file(name);
    return shot;
}

// The parts may stand anywhere in the line and in any order. With no parts, every line counts.
int countLines(const std::string& text, const std::vector<std::string>& parts) {
    int count = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        bool all = true;
        for (const std::string& part : parts) {
            all = all && line.find(part) != std::string::npos;
        }
        count += all;
    }
    return count;
}

std::vector<std::string> linesStartingWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) {
            // With the prefix "section: ", the line "section: home" yields "home"; the order of
            // the lines is kept.
            lines.push_back(line.substr(prefix.size()));
        }
    }
    return lines;
}

}  // namespace e2e
