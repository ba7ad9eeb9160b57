/*
 * Tests a key-value store kept in one sealed file beside its key file. Most tests write through
 * one store object, let it go, and open another on the same folder, so that the second must work
 * from what is on disk. Between the two, some tests damage the files to see that reading gives
 * nothing, that the bad file is kept under another name, and that writing works again. The last
 * test checks how the environment picks the default folder.
 */
#include "runtime/store/EncryptedFileStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "support/TempDir.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Reads the raw bytes with no newline conversion. A file that cannot be opened gives an empty
// string, so tests that search the content also check that it is not empty.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the new content is on disk
    // before the next line runs.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// Each test gets a fresh folder of its own under $ZQ_STORE_DIR (tests run in parallel).
class EncryptedFileStoreTest : public ::testing::Test {
  protected:
    // Must be declared before the folder below, which is built from it: members are initialised in
    // the order they are declared.
    test_support::TempDir dir_{"store-test", test_support::storeRoot()};

    // Matches the marker anywhere in the name, so numbered copies such as
    // store.sealed.unreadable-1 are found as well. The folder must exist, and the names come in no
    // set order.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".unreadable") != std::string::npos) {
                names.push_back(name);
            }
        }
        return names;
    }

    fs::path folder = dir_ / "zulmo-quiz";
};

TEST_F(EncryptedFileStoreTest, ItemsRoundTripAcrossRestarts) {
    {
        // The inner scope ends this store before the next one opens, so the later reads cannot be
        // answered from its memory.
        EncryptedFileStore store(folder);
        EXPECT_EQ(store.getItem("user-type"), std::nullopt);
        store.setItem("username-guest", bytes("guest4774"));
        store.setItem("cleared", bytes(""));
        // A zero byte and 0xff show that values are kept by length and as raw bytes, not as text.
        store.setItem("binary", {0x00, 0xff, 0x34});
        store.setItem("replaced", bytes("old"));
        store.setItem("replaced", bytes("new"));
        store.setItem("removed", bytes("x"));
        store.removeItem("removed");
        EXPECT_EQ(store.getItem("username-guest"), bytes("guest4774"));
    }
    EncryptedFileStore reopened(folder);
    EXPECT_EQ(reopened.getItem("username-guest"), bytes("guest4774"));
    EXPECT_EQ(reopened.getItem("cleared"), bytes("")) << "stored empty is not absent";
    EXPECT_EQ(reopened.getItem("binary"), (std::vector<std::uint8_t>{0x00, 0xff, 0x34}));
    EXPECT_EQ(reopened.getItem("replaced"), bytes("new"));
    EXPECT_EQ(reopened.getItem("removed"), std::nullopt);
    EXPECT_EQ(reopened.getItem("never-written"), std::nullopt);
}

TEST_F(EncryptedFileStoreTest, FileHoldsNoClearTextAndKeyIsOwnerOnly) {
    EncryptedFileStore store(folder);
    store.setItem("password-guest", bytes("Tr1ckyPassw0rd4"));

    const std::string onDisk = readText(store.storePath());
    EXPECT_FALSE(onDisk.empty());
    EXPECT_EQ(onDisk.find("Tr1ckyPassw0rd"), std::string::npos);
    // The item's name has to be hidden as well as its value.
    EXPECT_EQ(onDisk.find("password-guest"), std::string::npos);

    struct stat info {};
    ASSERT_EQ(::stat(store.keyPath().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::file_size(store.keyPath()), 32u);
    ASSERT_EQ(::stat(store.storePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The folder also needs the execute bit, without which its owner could not enter it.
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(EncryptedFileStoreTest, SameValueSealsDifferentlyEachWrite) {
    EncryptedFileStore store(folder);
    store.setItem("k", bytes("v"));
    const std::string first = readText(store.storePath());
    store.setItem("k", bytes("v"));
    // Equal files would show that the same value had been written twice.
    EXPECT_NE(readText(store.storePath()), first) << "a fresh nonce for every write";
}

TEST_F(EncryptedFileStoreTest, UnreadableStoreReadsEmptyIsKeptAsideAndNextWriteWorks) {
    struct Case {
        const char* name;
        // Gets a store that has just written one item, and spoils either the store file or the key
        // file.
        std::function<void(const EncryptedFileStore&)> damage;
    };
    const Case cases[] = {
        {"one flipped byte",
         [](const EncryptedFileStore& s) {
             std::string text = readText(s.storePath());
             // Flips the lowest bit of the middle byte and keeps the length, so the change cannot
             // be noticed from the size.
             text[text.size() / 2] ^= 0x01;
             writeText(s.storePath(), text);
         }},
        {"truncated", [](const EncryptedFileStore& s) { writeText(s.storePath(), "ZQS1abc"); }},
        {"empty file", [](const EncryptedFileStore& s) { writeText(s.storePath(), ""); }},
        {"larger than the limit",
         [](const EncryptedFileStore& s) {
             // Grows the file to one byte over the limit, the smallest size that must be refused.
             fs::resize_file(s.storePath(), EncryptedFileStore::kMaxStoreBytes + 1);
         }},
        {"another key",
         [](const EncryptedFileStore& s) { writeText(s.keyPath(), std::string(32, 'k')); }},
        {"damaged key", [](const EncryptedFileStore& s) { writeText(s.keyPath(), "short"); }},
        {"missing key", [](const EncryptedFileStore& s) { fs::remove(s.keyPath()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a folder. A file set aside by the case before would otherwise
        // push this one to a numbered name.
        fs::remove_all(folder);
        std::string damaged;
        {
            EncryptedFileStore store(folder);
            store.setItem("username-guest", bytes("player4"));
            c.damage(store);
            // Read from the store file in the key cases too, where it is intact and merely cannot
            // be opened with the key now in place.
            damaged = readText(store.storePath());
        }
        {
            // Opened before the capture starts, so the message looked for below has to come from
            // the reads and not from the constructor.
            EncryptedFileStore store(folder);
            ::testing::internal::CaptureStderr();
            EXPECT_EQ(store.getItem("username-guest"), std::nullopt);
            EXPECT_EQ(store.getItem("other"), std::nullopt);
            const std::string console = ::testing::internal::GetCapturedStderr();
            EXPECT_THAT(console, ::testing::HasSubstr("cannot be read"));
            // The first newline is also the last character, so two failed reads printed a single
            // line between them.
            EXPECT_EQ(console.find('\n'), console.size() - 1) << "said once: " << console;
            EXPECT_EQ(readText(store.storePath()), damaged) << "untouched until a write";

            // The first write is what moves the unreadable file aside; reading left it in place.
            store.setItem("user-type", bytes("guest4"));
        }
        const auto aside = asideFiles();
        ASSERT_THAT(aside, ::testing::Contains("store.sealed.unreadable"));
        EXPECT_EQ(readText(folder / "store.sealed.unreadable"), damaged);

        EncryptedFileStore reopened(folder);
        // A new store object can read the new item, so the write left a matching store and key,
        // even where the key was damaged or gone.
        EXPECT_EQ(reopened.getItem("user-type"), bytes("guest4"));
        EXPECT_EQ(reopened.getItem("username-guest"), std::nullopt);
    }
}

TEST_F(EncryptedFileStoreTest, SecondBadStoreDoesNotReplaceTheFirstOneKeptAside) {
    // The first round leaves a readable store behind, so the second can write to it normally
    // before it is spoiled again. Its garbage then finds the plain name taken and goes to the one
    // ending in -1.
    for (const char* round : {"first", "second"}) {
        {
            EncryptedFileStore store(folder);
            store.setItem("k", bytes(round));
        }
        writeText(folder / "store.sealed", std::string("garbage ") + round);
        ::testing::internal::CaptureStderr();
        EncryptedFileStore store(folder);
        // There is no read before this, so a write alone must also notice the bad file and move it
        // aside.
        store.setItem("k", bytes("after"));
        ::testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(readText(folder / "store.sealed.unreadable"), "garbage first");
    EXPECT_EQ(readText(folder / "store.sealed.unreadable-1"), "garbage second");
}

TEST_F(EncryptedFileStoreTest, InterruptedWriteLeavesThePreviousStoreReadable) {
    {
        EncryptedFileStore store(folder);
        store.setItem("password-guest", bytes("before4"));
        // As if killed after writing the temporary file and before the rename.
        writeText(store.storePath().string() + ".tmp", "half-written");
    }
    EncryptedFileStore store(folder);
    // The leftover temporary file is ignored, and the store still gives the last complete value.
    EXPECT_EQ(store.getItem("password-guest"), bytes("before4"));
    store.setItem("password-guest", bytes("after4"));
    // The next write uses up the leftover, and it is not mistaken for an unreadable store to be
    // kept aside.
    EXPECT_FALSE(fs::exists(store.storePath().string() + ".tmp"));
    EXPECT_TRUE(asideFiles().empty());

    EncryptedFileStore reopened(folder);
    EXPECT_EQ(reopened.getItem("password-guest"), bytes("after4"));
}

TEST(EncryptedFileStoreDirectoryTest, EnvironmentChoosesTheFolder) {
    struct Case {
        const char* storeDir;
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // ZQ_STORE_DIR comes first and is used as it stands. Next is XDG_DATA_HOME and last
    // .local/share under HOME, each with the application's folder added. An empty ZQ_STORE_DIR
    // counts as unset, and a relative XDG_DATA_HOME is passed over.
    const Case cases[] = {
        {"/tmp/zq-store", "/data", "/home/p", "/tmp/zq-store"},
        {nullptr, "/data", "/home/p", "/data/zulmo-quiz"},
        {"", "/data", "/home/p", "/data/zulmo-quiz"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/zulmo-quiz"},
        {nullptr, "relative/dir", "/home/p", "/home/p/.local/share/zulmo-quiz"},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // Copied into a string, because later changes to the environment may overwrite what getenv
        // points to.
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto savedStore = saved("ZQ_STORE_DIR");
    const auto savedData = saved("XDG_DATA_HOME");
    const auto savedHome = saved("HOME");
    auto put = [](const char* name, const char* value) {
        // A null value removes the variable, which is not the same as setting it to an empty
        // string; the 1 replaces a value already there.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    };
    for (const Case& c : cases) {
        put("ZQ_STORE_DIR", c.storeDir);
        put("XDG_DATA_HOME", c.dataHome);
        put("HOME", c.home);
        // A failed check here does not leave the test, so the lines that restore the environment
        // still run.
        EXPECT_EQ(EncryptedFileStore::defaultDirectory(), fs::path(c.expected));
    }
    // The environment belongs to the whole process, and other tests take their folder from
    // ZQ_STORE_DIR, so the former values go back, unset ones included.
    put("ZQ_STORE_DIR", savedStore ? savedStore->c_str() : nullptr);
    put("XDG_DATA_HOME", savedData ? savedData->c_str() : nullptr);
    put("HOME", savedHome ? savedHome->c_str() : nullptr);
}

}  // namespace
}  // namespace rt
