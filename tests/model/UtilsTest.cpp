// Number texts, the e-mail test, guest passwords and packaged file paths.
#include <gtest/gtest.h>

#include <set>

#include "controllers/FilesController.h"
#include "model/Utils.h"

namespace {

// Checks the static helpers of Utils and FilesController by calling them with fixed inputs and
// comparing the returned texts, sizes or flags. Tables of input and expected result carry the edge
// cases, and a failing row prints its input. The last test differs in that it creates the shared
// Utils object and clears it again, so that later tests in the process start without one.
TEST(SimplifyNumber, ShortTextsForCounts) {
    // Digits are cut, not rounded: 99999 reads 99.9k, not 100k. One decimal shows below a hundred
    // of the unit and is dropped when it is zero, as in 10099; from 100k up to a million there is
    // none.
    const std::pair<int, const char*> cases[] = {
        {-5, "-5"},          {999, "999"},        {9999, "9999"},   {10000, "10k"},
        {10099, "10k"},      {12345, "12.3k"},    {99999, "99.9k"}, {100000, "100k"},
        {123456, "123k"},    {999999, "999k"},    {1000000, "1M"},  {1234567, "1.2M"},
        {12345678, "12.3M"}, {123456789, "123M"},
    };
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(Utils::simplifyNumber(n), text) << n;
    }
}

TEST(SimplifyNumber, MinimumBelowTenThousandAndNumbersCutFirst) {
    EXPECT_EQ(Utils::simplifyNumber(5000, 1000), "5k");
    EXPECT_EQ(Utils::simplifyNumber(999, 0), "999");
    // 12399.9 is 12.3999 thousand; rounding would have given 12.4k.
    EXPECT_EQ(Utils::simplifyNumber(12399.9), "12.3k");
}

TEST(FormatNumber, GroupsDigitsWithoutFraction) {
    EXPECT_EQ(Utils::formatNumber(1234567), "1,234,567");
    EXPECT_EQ(Utils::formatNumber(999), "999");
}

TEST(IsValidEmail, SearchesForALowerCaseAddressAnywhere) {
    const std::pair<const char*, bool> cases[] = {
        {"ann.lee_1@mail-host.com", true},
        {"ANN@MAIL.COM", false},
        {"ann@mail.comes", true},  // five letters: the first four still follow the dot
        {"Ann@Mail.com", false},
        {"Hello ann@mail.pt!", true},
        {"ann@mail.c", false},
        {"ann@.com", false},
        {"@mail.com", false},
        {"ann mail.com", false},
        {"", false},
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(Utils::isValidEmail(text), valid) << text;
    }
}

TEST(IsValidEmail, LongInputIsScannedWithoutTrouble) {
    // A matcher that recursed once per character could exhaust the stack on 200000 letters.
    EXPECT_FALSE(Utils::isValidEmail(std::string(200000, 'a') + "@"));
    EXPECT_TRUE(Utils::isValidEmail(std::string(200000, 'a') + "@b.cd"));
}

TEST(GeneratePassword, DrawsFromTheAlphabetButNeverItsLastCharacter) {
    std::set<char> seen;
    for (int i = 0; i < 400; ++i) {
        const std::string password = Utils::generatePassword();
        ASSERT_EQ(password.size(), 8u);
        for (char c : password) {
            ASSERT_NE(Utils::PASSWORD_ALPHABET.find(c), std::string::npos) << c;
            ASSERT_EQ(std::string("9dilo").find(c), std::string::npos) << c;
            seen.insert(c);
        }
    }
    // 3200 draws over 57 distinct characters: every one of them shows up.
    EXPECT_EQ(seen.size(), 57u);
    EXPECT_EQ(Utils::generatePassword(12).size(), 12u);
    // Equal results are possible but remote: eight characters out of 57 make about 10^14
    // passwords.
    EXPECT_NE(Utils::generatePassword(), Utils::generatePassword());
}

TEST(FilesPaths, ImagePathsStayInTheImagesFolder) {
    // A blank name, or one holding a slash or backslash, falls back to the empty picture; a
    // leading blank before a real name is kept as part of it.
    const std::pair<const char*, const char*> cases[] = {
        {"Ball.png", "storage/images/Ball.png"},
        {" Ball.png", "storage/images/ Ball.png"},
        {"", "assets/images/empty.png"},
        {" \t\n", "assets/images/empty.png"},
        {"../config/settings.xml", "assets/images/empty.png"},
        {"sub/Ball.png", "assets/images/empty.png"},
        {"..\\x.png", "assets/images/empty.png"},
        {"/etc/passwd", "assets/images/empty.png"},
    };
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(FilesController::getImagePath(name), path) << name;
    }
}

TEST(FilesPaths, SoundAndDataPaths) {
    EXPECT_EQ(FilesController::getMp3Path("toque.mp3"), "storage/mp3/toque.mp3");
    EXPECT_EQ(FilesController::getXMLPath("texts.xml"), "storage/xml/texts.xml");
    EXPECT_EQ(FilesController::getXMLPath("texts.xml", "pt"), "storage/xml/pt/texts.xml");
}

TEST(UtilsSingleton, SecondConstructionIsRefused) {
    Utils::instance();
    try {
        Utils second;
        FAIL() << "a second Utils was made";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Utils can only be accessed through SiteModel.instance");
    }
    Utils::resetForTests();
}

}  // namespace
