// The database file: created with its schema, kept across restarts, refused when foreign.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Api.h"
#include "Database.h"
#include "DatabaseError.h"
#include "ManualClock.h"
#include "Schema.h"
#include "TestServer.h"

namespace devserver::test {
namespace {

// Calls the API directly, with an empty string as its second argument and no HTTP in between. The
// code is 1 for a match and 0 for wrong details.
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
        // The inner block ends the first database and API before the file is opened again, which
        // stands in for a server restart.
        Database db(path);
        prepareSchema(db);
        Api api(db, bank, clock, PasswordCost::minimal());
        const ApiReply guest =
            api.handle({{{"action", "newGuestUser"}, {"password", "again"}}, ""});
        username = guest.body["values"]["username"];
    }
    Database db(path);
    // Runs on a file that already has the schema, so it has to accept its own tables and leave the
    // rows alone.
    prepareSchema(db);
    Api api(db, bank, clock, PasswordCost::minimal());
    EXPECT_EQ(signIn(api, username, "again"), 1);
    EXPECT_EQ(signIn(api, username, "other"), 0);
}

TEST(DatabaseTest, AFileOfAnotherKindIsRefused) {
    test_support::TempDir dir{"devserver"};
    const std::string notDb = dir.file("notes.txt").string();
    std::ofstream(notDb) << std::string(4096, 'x');
    // Opening and preparing are both inside the check, so the refusal may come from either step.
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
    Database db(otherSchema);
    // Only the preparation is expected to throw here: the file is a valid database, but its table
    // belongs to some other program.
    EXPECT_THROW(prepareSchema(db), DatabaseError);
}

TEST(DatabaseTest, AFailedTransactionLeavesNothingBehind) {
    test_support::TempDir dir{"devserver"};
    Database db(dir.file("tx.db").string());
    db.exec("CREATE TABLE t (v INTEGER)");
    EXPECT_THROW(db.transaction([](Database::Transaction& tx) {
        // The insert has already run when the exception is thrown, so the count of 0 below shows a
        // rollback and not a skipped statement. The exception itself still reaches the caller.
        tx.query("INSERT INTO t (v) VALUES (?)").bind(1).run();
        throw std::runtime_error("halfway");
    }),
                 std::runtime_error);
    const auto count = db.transaction([](Database::Transaction& tx) {
        auto q = tx.query("SELECT count(*) FROM t");
        q.next();
        return q.integer(0);
    });
    EXPECT_EQ(count, 0);
}

TEST(DatabaseTest, ANewDatabaseAndItsFolderAreTheOwnersOnly) {
    namespace fs = std::filesystem;
    test_support::TempDir dir{"devserver"};
    // The test does not create this folder; opening the database has to do so, with the right
    // permissions.
    const fs::path folder = dir.file("data");
    {
        Database db((folder / "private.db").string());
        prepareSchema(db);
    }
    const auto mode = [](const fs::path& path) {
        // The mask keeps the nine read, write and execute bits and drops special ones such as
        // set-group-ID, which a folder can inherit from its parent.
        return fs::status(path).permissions() & fs::perms::all;
    };
    EXPECT_EQ(mode(folder), fs::perms::owner_all);
    EXPECT_EQ(mode(folder / "private.db"), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace devserver::test
