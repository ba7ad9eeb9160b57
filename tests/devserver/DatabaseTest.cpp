// The database file: created with its schema, kept across restarts, refused when foreign.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Api.h"
#include "Database.h"
#include "DatabaseError.h"
#include "ManualClock.h"
#include "PrivateLog.h"
#include "Schema.h"
#include "TestServer.h"

namespace devserver::test {
namespace {

// Calls the API object directly, so no HTTP server takes part. The tests here read the reply's
// code as 1 for an accepted sign-in and 0 for a refused one.
int signIn(Api& api, const std::string& username, const std::string& password) {
    return api.handle({{{"action", "doLogin"}, {"username", username}, {"password", password}}, ""})
        .code();
}

TEST(DatabaseTest, ARestartedServerKeepsTheAccounts) {
    test_support::TempDir dir{"devserver"};
    const std::string path = dir.file("kept.db").string();
    const QuestionBank bank = QuestionBank::fromFile(shippedQuestionsPath());
    ManualClock clock(kStartMs);
    std::string username;
    {
        // This scope closes the first database before the same path is opened again below, so the
        // account found there must have come from the file and not from memory. The Api is
        // declared after the database it was given, so it is destroyed first.
        Database db(path);
        prepareSchema(db);
        Api api(db, bank, clock, PasswordCost::minimal());
        const ApiReply guest =
            api.handle({{{"action", "newGuestUser"}, {"password", "again"}}, ""});
        username = guest.body["values"]["username"];
    }
    Database db(path);
    prepareSchema(db);
    Api api(db, bank, clock, PasswordCost::minimal());
    EXPECT_EQ(signIn(api, username, "again"), 1);
    // The wrong password is tried as well, so that a server answering 1 to any password would
    // fail.
    EXPECT_EQ(signIn(api, username, "other"), 0);
}

TEST(DatabaseTest, AFileOfAnotherKindIsRefused) {
    test_support::TempDir dir{"devserver"};
    const std::string notDb = dir.file("notes.txt").string();
    std::ofstream(notDb) << std::string(4096, 'x');
    // The block covers both steps: it does not matter whether opening or preparing notices that
    // 4096 letters are no database, as long as a DatabaseError comes out.
    EXPECT_THROW(
        {
            Database db(notDb);
            prepareSchema(db);
        },
        DatabaseError);

    const std::string otherSchema = dir.file("other.db").string();
    {
        Database db(otherSchema);
        db.exec("CREATE TABLE things (id INTEGER)");
    }
    // Opened outside the expectation on purpose: this is a well-formed database, so opening it
    // must succeed, and the refusal has to come from prepareSchema when it meets tables it does
    // not know.
    Database db(otherSchema);
    EXPECT_THROW(prepareSchema(db), DatabaseError);
}

TEST(DatabaseTest, AFailedTransactionLeavesNothingBehind) {
    test_support::TempDir dir{"devserver"};
    Database db(dir.file("tx.db").string());
    db.exec("CREATE TABLE t (v INTEGER)");
    // The insert has already run when the callback throws, so the count of 0 below shows that it
    // was undone. The exception must also reach the caller and not be swallowed by transaction().
    EXPECT_THROW(db.transaction([](Database::Transaction& tx) {
        tx.query("INSERT INTO t (v) VALUES (?)").bind(1).run();
        throw std::runtime_error("halfway");
    }),
                 std::runtime_error);
    const auto count = db.transaction([](Database::Transaction& tx) {
        auto q = tx.query("SELECT count(*) FROM t");
        // A count yields one row, but the query must be stepped onto it before a column can be
        // read.
        q.next();
        return q.integer(0);
    });
    EXPECT_EQ(count, 0);
}

TEST(DatabaseTest, ANewDatabaseAndItsFolderAreTheOwnersOnly) {
    namespace fs = std::filesystem;
    test_support::TempDir dir{"devserver"};
    // The test does not create this folder; opening the database has to, with mode 0700.
    const fs::path folder = dir.file("data");
    {
        Database db((folder / "private.db").string());
        prepareSchema(db);
    }
    const auto mode = [](const fs::path& path) {
        return fs::status(path).permissions() & fs::perms::all;
    };
    EXPECT_EQ(mode(folder), fs::perms::owner_all);
    EXPECT_EQ(mode(folder / "private.db"), fs::perms::owner_read | fs::perms::owner_write);
}

namespace fs = std::filesystem;

// perms::all is 0777, so set-id and sticky bits stay out of the comparisons.
fs::perms modeOf(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::all;
}

constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
// As octal modes, the three constants are 0600, 0755 and 0644.
constexpr fs::perms kShared = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms kReadable = kOwnerReadWrite | fs::perms::group_read | fs::perms::others_read;

struct ExistingFolderCase {
    const char* otherFile;  // beside the database, or none
    fs::perms folderAfter;
};

class ExistingDatabaseFolder : public ::testing::TestWithParam<ExistingFolderCase> {};

// An older server or a hand-made copy left them readable by everyone; a folder shared with
// other files (the working folder, /tmp) keeps its mode, the database's files do not.
TEST_P(ExistingDatabaseFolder, ItsFilesAreMadeTheOwnersOnly) {
    const ExistingFolderCase& c = GetParam();
    test_support::TempDir dir{"devserver"};
    const fs::path folder = dir.file("data");
    {
        Database db((folder / "open.db").string());
        prepareSchema(db);
    }
    // The database is closed by now, so its write-ahead file is made by hand. It must exist before
    // the loop below, because fs::permissions throws on a missing path.
    std::ofstream(folder / "open.db-wal").put('x');
    if (c.otherFile) {
        std::ofstream(folder / c.otherFile) << "notes";
    }
    for (const char* name : {"open.db", "open.db-wal"}) {
        fs::permissions(folder / name, kReadable);
    }
    fs::permissions(folder, kShared);

    // Opening alone must tighten the modes; prepareSchema is not called this time. With nothing
    // else in the folder it goes from 0755 to 0700, and with notes.txt beside the database it
    // stays 0755.
    Database db((folder / "open.db").string());
    EXPECT_EQ(modeOf(folder), c.folderAfter);
    EXPECT_EQ(modeOf(folder / "open.db"), kOwnerReadWrite);
    EXPECT_EQ(modeOf(folder / "open.db-wal"), kOwnerReadWrite);
}

INSTANTIATE_TEST_SUITE_P(Folders, ExistingDatabaseFolder,
                         ::testing::Values(ExistingFolderCase{nullptr, fs::perms::owner_all},
                                           ExistingFolderCase{"notes.txt", kShared}));

TEST(PrivateLogTest, AnExistingLogFileIsMadeTheOwnersOnly) {
    test_support::TempDir dir{"devserver"};
    const fs::path log = dir.file("devserver.log");
    std::ofstream(log) << "an older run\n";
    fs::permissions(log, kReadable);
    // No O_CREAT: the file with its 0644 mode has to be there already. makeLogPrivate works on the
    // open descriptor, so the assertion keeps a failed open's -1 from reaching it.
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    makeLogPrivate(fd);
    ::close(fd);
    EXPECT_EQ(modeOf(log), kOwnerReadWrite);
}

}  // namespace
}  // namespace devserver::test
