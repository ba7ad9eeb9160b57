/*
 * Checks the table of sprite regions, the choice of a coloured variant by game mode, and the
 * choice of the 1x or 2x sheet by screen. The mode and the device factor are process-wide values,
 * and the loaded sheet is kept once chosen, so the tests set them before asking for a region or a
 * sheet and restore or reset them around each case. The last tests cut regions onto a canvas and
 * compare size and pixels with the sheet itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "CanvasFixture.h"
#include "framework/Device.h"
#include "init/resources/R.h"
#include "runtime/host/HostInfo.h"
#include "view/game/online/Game.h"

namespace {

// No test of this program leaves another mode or count behind.
TEST(GameValues, StartAsTheOnlineGameWithNoPlayersKnown) {
    EXPECT_EQ(Game::currGameType, 2);
    EXPECT_EQ(Game::onlinePlayers, 0);
}

// Puts mode 2 back after each test, since the mode is static and would otherwise leak into the
// check of the starting values above.
class RGameTest : public ::testing::Test {
  protected:
    void TearDown() override { Game::currGameType = 2; }
};

TEST_F(RGameTest, ColouredRegionsFollowTheMode) {
    struct Case {
        const rt::Rect* region;
        int mode;
        const rt::Rect* expected;
    };
    // Mode 1 picks the blue variant and mode 3 the purple one, while modes 0 and 2 leave a region
    // as it is. A region without a variant for the mode also comes back unchanged, such as
    // btLevel3Up.
    const Case cases[] = {
        {&R::btLevel3Down, 1, &R::btLevel3DownBlue},
        {&R::btLevel3Down, 3, &R::btLevel3DownPurple},
        {&R::btLevel3Down, 2, &R::btLevel3Down},
        {&R::btLevel3Up, 1, &R::btLevel3Up},
        {&R::btLevel3Up, 3, &R::btLevel3Up},
        {&R::warmupPopCount, 3, &R::warmupPurplePopCount},
        {&R::warmupPopCount, 1, &R::warmupPopBlue},
        {&R::questionBackground, 1, &R::questionBackgroundBlue},
        {&R::warnUpBg, 3, &R::warnUpBgPurple},
        {&R::warmupBackUp, 1, &R::warmupBackUpBlue},
        {&R::btLevel6Down, 3, &R::btLevel6DownPurple},
        {&R::btLevel1Down, 0, &R::btLevel1Down},
        {&R::warmupBackDown, 1, &R::warmupBackDown},
    };
    for (const Case& c : cases) {
        Game::currGameType = c.mode;
        // Addresses are compared, not coordinates, so the result must be the table's own entry and
        // not just an equal rectangle.
        EXPECT_EQ(&R::game(*c.region), c.expected) << "mode " << c.mode;
    }
}

TEST_F(RGameTest, AnEqualRectangleThatIsNotTheTablesOwnIsLeftAlone) {
    Game::currGameType = 1;
    // Same numbers, different address. The lookup goes by identity, so even in mode 1 the copy is
    // handed back instead of the blue region.
    const rt::Rect copy = R::btLevel3Down;
    EXPECT_EQ(&R::game(copy), &copy);
}

TEST(RTable, HoldsEveryRegionWithThePartsFixedRectangles) {
    EXPECT_EQ(sheet::REGION_COUNT, 161);
    struct Fixed {
        // Bound by reference to the table's entry, while the expected rectangle is a value of its
        // own.
        const rt::Rect& region;
        rt::Rect expected;
    };
    const Fixed fixed[] = {
        {R::navBar, {0, 960, 320, 45}},
        {R::btBack, {876, 344, 48, 13}},
        {R::btSettings, {876, 824, 71, 13}},
        {R::PopupBg, {640, 0, 320, 286}},
        {R::backGroundPopUp, {320, 480, 320, 357}},
        {R::btClosePopUpUp, {1449, 513, 19, 19}},
        {R::popupBtnOk, {1835, 430, 116, 51}},
        {R::warnUpBg, {320, 0, 320, 480}},
        {R::warmupPopCount, {876, 357, 219, 162}},
        {R::warmupBackUp, {1458, 414, 218, 51}},
        {R::warmupGodownDown, {2083, 692, 108, 51}},
        {R::questionBackground, {1788, 0, 294, 161}},
        {R::btAnswerUp, {1200, 161, 295, 56}},
        {R::barraProgressoLevel, {1200, 217, 295, 42}},
        {R::barraProgressoTimer, {1483, 372, 244, 42}},
        {R::jokerOn, {2144, 890, 51, 42}},
        {R::btLevel1Up, {1403, 694, 145, 85}},
        {R::HomeBtn01Up, {1789, 915, 99, 50}},
        {R::rank01out, {1964, 963, 64, 48}},
        {R::btEditOn, {1196, 259, 295, 48}},
        {R::MyLeagueBtnAddUp, {1287, 617, 159, 48}},
        {R::itemListScore, {1196, 355, 287, 32}},
        {R::barraSeparadoraTop, {320, 999, 236, 1}},
        {R::barraSeparadoraTopPlayers, {0, 1005, 287, 1}},
        {R::PlayAndPassNames, {960, 236, 236, 121}},
        {R::LogoIntro, {640, 528, 193, 233}},
        {R::logoTopo, {1122, 990, 101, 23}},
        {R::StoreChangeUsernameTitle, {1112, 489, 197, 64}},
        {R::trophiesWon, {2085, 153, 113, 69}},
        {R::trofeusGanhos, {1673, 966, 69, 47}},
        {R::greenCircle, {876, 286, 58, 58}},
        {R::meses, {1483, 356, 286, 16}},
        {R::backGroundPopUpCupWon, {1491, 309, 280, 47}},
    };
    for (const Fixed& f : fixed) {
        EXPECT_EQ(f.region, f.expected) << f.expected.x << ", " << f.expected.y;
    }
}

class SheetChoiceTest : public CanvasFixture {};

TEST_F(SheetChoiceTest, OnlyA320By480ScreenUsesThe1xSheet) {
    struct Screen {
        int width;
        int height;
        const char* os;
        int sheetWidth;
    };
    const Screen screens[] = {
        {320, 480, "Linux", 2198},
        {321, 480, "Linux", 4396},
        {640, 960, "iPhone OS", 4396},
        {1536, 2048, "iPad3,4", 4396},
    };
    // The package root has to be set before the first sheet is requested, because the sheet is
    // read from there.
    rt::Package::setRoot(ZQ_PACKAGE_DIR);
    for (const Screen& s : screens) {
        rt::HostInfo::current() = {s.os, s.width, s.height};
        Device::detectDevice();
        // Drops the sheet kept from the previous screen. Without this the first choice would stand
        // for all the rows.
        R::resetForTests();
        EXPECT_EQ(R::spriteSheet().width(), s.sheetWidth) << s.width << " by " << s.height;
        // The larger sheet is exactly double: 2198 by 1013 becomes 4396 by 2026.
        EXPECT_EQ(R::spriteSheet().height(), s.sheetWidth == 2198 ? 1013 : 2026);
    }
    rt::HostInfo::current() = {};
}

TEST_F(SheetChoiceTest, TheChoiceIsKeptForTheRun) {
    useFactor(1);
    const rt::BitmapData* first = &R::spriteSheet();
    // Changing the factor after the first use must not swap the sheet, because references to it
    // may be held.
    Device::f = 2;
    EXPECT_EQ(&R::spriteSheet(), first);
    EXPECT_EQ(R::sheetPath(1), R::SHEET_1X);
    EXPECT_EQ(R::sheetPath(2), R::SHEET_2X);
    // Only factor 1 selects the small sheet; other values, zero included, fall to the large one.
    EXPECT_EQ(R::sheetPath(0), R::SHEET_2X);
}

TEST_F(SheetChoiceTest, NavBarCutAtFactorTwoIs640By90) {
    // The canvas is larger than the 640 by 90 cut, so the misses at x 640 and y 90 come from the
    // cut's edge and not from the canvas's.
    useFactor(2, 700, 100, 700, 100);
    canvas->drawSheet(0, 0, R::navBar);
    CanvasBitmap& layer = canvas->layer();
    EXPECT_TRUE(layer.getBtnFromPoint(639, 89));
    EXPECT_FALSE(layer.getBtnFromPoint(640, 0));
    EXPECT_FALSE(layer.getBtnFromPoint(0, 90));
}

TEST_F(SheetChoiceTest, ACutCopiesTheSheetsPixels) {
    for (int f : {1, 2}) {
        useFactor(f, 300, 200);
        canvas->drawSheet(3, 4, R::popupBtnOk);
        const rt::BitmapData& sheet = R::spriteSheet();
        for (auto [x, y] : {std::pair{10, 10}, {58, 20}, {100, 45}}) {
            // Region coordinates are in 1x units and grow with f, while the target (3, 4) is in
            // canvas pixels and does not. At factor 2 the point (10, 10) is read from the sheet at
            // (3690, 880) and from the canvas at (23, 24).
            const int sx = int(R::popupBtnOk.x) * f + x * f, sy = int(R::popupBtnOk.y) * f + y * f;
            EXPECT_EQ(pixel(3 + x * f, 4 + y * f), sheet.getPixel32(sx, sy)) << "f " << f;
        }
        // Guards against an empty match, since two transparent pixels would also compare equal.
        EXPECT_NE(pixel(3 + 10 * f, 4 + 10 * f), CLEAR) << "the button's face is drawn";
    }
}

}  // namespace
