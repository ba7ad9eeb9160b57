// The stored items' encoding: each value's text plus the digit "4", read back without it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/store/EncryptedFileStore.h"
#include "support/FakeEncryptedStore.h"
#include "support/TempDir.h"
#include "view/sections/login/LoginSection.h"

namespace login_test {
namespace {

namespace fs = std::filesystem;

class StoredItemsTest : public testing::Test {
  protected:
    void SetUp() override { rt::EncryptedStore::setMain(&store); }
    void TearDown() override { rt::EncryptedStore::setMain(nullptr); }

    rt::FakeEncryptedStore store;
};

TEST_F(StoredItemsTest, ValuesGainOneDigitOnDiskAndComeBackExactly) {
    const std::vector<std::string> values{"guest", "4", "a4b4", "1234", "", "Jürgen 4 ⚽"};
    for (const std::string& value : values) {
        LoginSection::saveItem("item", value);
        EXPECT_EQ(store.text("item"), value + "4") << value;
        EXPECT_EQ(LoginSection::loadItem("item"), value) << value;
    }
}

TEST_F(StoredItemsTest, NothingStoredReadsEmpty) {
    EXPECT_EQ(LoginSection::loadItem("never-written"), "");
    // Bytes written by something else without the digit: nothing to take off.
    store.items["bare"] = {};
    EXPECT_EQ(LoginSection::loadItem("bare"), "");
}

TEST_F(StoredItemsTest, TheFinalDigitIsDroppedWhateverItIs) {
    store.items["old"] = {'g', 'u', 'e', 's', 't', '3'};
    EXPECT_EQ(LoginSection::loadItem("old"), "guest");
}

// Through the real sealed store: another process start reads the items, and the file holds
// none of them in clear.
TEST(StoredItemsOnDiskTest, ItemsSurviveARestartSealed) {
    test_support::TempDir dir{"login-store", test_support::storeRoot()};
    const fs::path folder = dir / "zulmo-quiz";
    {
        rt::EncryptedFileStore disk(folder);
        rt::EncryptedStore::setMain(&disk);
        LoginSection::saveItem("username-guest", "zulmoGuest4711");
        LoginSection::saveItem("password-guest", "pa44word");
        rt::EncryptedStore::setMain(nullptr);
    }
    rt::EncryptedFileStore disk(folder);
    rt::EncryptedStore::setMain(&disk);
    EXPECT_EQ(LoginSection::loadItem("username-guest"), "zulmoGuest4711");
    EXPECT_EQ(LoginSection::loadItem("password-guest"), "pa44word");
    rt::EncryptedStore::setMain(nullptr);

    std::ifstream in(disk.storePath(), std::ios::binary);
    const std::string sealed((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find("zulmoGuest"), std::string::npos);
    EXPECT_EQ(sealed.find("pa44word"), std::string::npos);
    EXPECT_EQ(sealed.find("username-guest"), std::string::npos);
}

}  // namespace
}  // namespace login_test
