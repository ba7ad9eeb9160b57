/*
 * Keeps the sheet layout as one macro list and turns it into constants that the compiler can
 * check. ZQ_SHEET_REGIONS applies the macro it is given to each row, so R gets rectangles from the
 * same text that becomes the REGIONS array here. layoutIsSound() walks that array, testing each
 * row with insideSheet() and each pair with overlap(). R.cpp puts the result in a static_assert,
 * so a misplaced rectangle stops the build instead of showing as wrong art at run time.
 */
#pragma once
// The sprite sheet's regions, the one table of them: name, rectangle in pixels of the 1x sheet
// (design units; the 2x sheet holds the same art at twice these) and what the art tool draws
// there. X(name, x, y, width, height, art) is expanded by R (one rectangle per row) and by the
// art tool (one drawing per row). Rows may touch but never overlap, and all lie on the sheet.

#include "init/resources/SheetArt.h"

namespace sheet {

/// The 1x sheet's size in pixels.
inline constexpr int SHEET_WIDTH = 2198;
// The two sizes are the limits used by insideSheet(), and the table fills them exactly:
// trophiesWon ends at 2085 + 113 = 2198 across, and labelPopup6 at 997 + 16 = 1013 down. Making
// either constant one smaller therefore fails the layout check, while a row added beyond the
// present edge needs the constant raised first.
inline constexpr int SHEET_HEIGHT = 1013;

// One table row as plain data. ZQ_SHEET_REGION_ROW fills it by position, so the fields must stay
// in the order of the X arguments. Swapping x with y, or width with height, would still compile
// because they are all ints, and would describe the wrong part of the sheet.
struct RegionRow {
    // The row's identifier as a string literal, which lives for the whole program and needs no
    // owner. It has the same spelling as the member of R made from that row.
    const char* name;
    // The left and top edges, then the size. The right and bottom edges are not part of the
    // region: navBar starts at y 960 with height 45, so its last pixel row is 1004 and
    // barraSeparadoraTopPlayers can start at 1005.
    int x, y, width, height;
    // Plays no part in the layout checks. The helper calls in the table build it at compile time:
    // down(levelButton(3, Tone::blue)) gives kind levelButton, tone blue, number 3 and down true,
    // with the other fields at their defaults.
    Art art;
};

}  // namespace sheet

// clang-format off
#define ZQ_SHEET_REGIONS(X) \
    /* X(name, x, y, width, height, art) */ \
    /* top bar and titles */ \
    X(navBar, 0, 960, 320, 45, bar()) \
    X(btBack, 876, 344, 48, 13, textControl("BACK", Icon::back)) \
    X(btSettings, 876, 824, 71, 13, textControl("SETTINGS", Icon::gear)) \
    X(LogoIntro, 640, 528, 193, 233, logo()) \
    X(logoTopo, 1122, 990, 101, 23, smallLogo()) \
    X(StoreChangeUsernameTitle, 1112, 489, 197, 64, usernameTitle()) \
    /* pop-ups */ \
    X(PopupBg, 640, 0, 320, 286, panel()) \
    X(backGroundPopUp, 320, 480, 320, 357, panel()) \
    X(backGroundPopUpCupWon, 1491, 309, 280, 47, cupBanner("YOU WON A CUP!")) \
    X(btClosePopUpUp, 1449, 513, 19, 19, closeButton()) \
    X(btClosePopUpDown, 1750, 724, 19, 19, down(closeButton())) \
    X(labelPopup1, 1770, 357, 150, 14, label("CORRECT ANSWERS")) \
    X(labelPopup2, 1310, 533, 150, 14, label("ANSWER POINTS")) \
    X(labelPopup3, 997, 878, 150, 14, label("POSITION")) \
    X(labelPopup4, 944, 640, 150, 14, label("BONUS")) \
    X(labelPopup5, 1095, 640, 150, 14, label("JOKERS USED")) \
    X(labelPopup6, 1743, 997, 150, 16, label("ROUND SCORE")) \
    X(popupBtnOk, 1835, 430, 116, 51, button(Tone::green, "OK")) \
    X(popupBtnOkDown, 2080, 223, 116, 51, down(button(Tone::green, "OK"))) \
    X(popupBtnCancel, 1520, 955, 116, 51, button(Tone::gray, "CANCEL")) \
    X(popupBtnCancelDown, 1310, 474, 116, 51, down(button(Tone::gray, "CANCEL"))) \
    X(popupBtnYes, 961, 0, 116, 51, button(Tone::green, "YES")) \
    X(popupBtnYesDown, 1078, 0, 116, 51, down(button(Tone::green, "YES"))) \
    X(popupBtnNo, 961, 52, 116, 51, button(Tone::gray, "NO")) \
    X(popupBtnNoDown, 1078, 52, 116, 51, down(button(Tone::gray, "NO"))) \
    /* level buttons */ \
    X(btLevel1Up, 1403, 694, 145, 85, levelButton(1)) \
    X(btLevel1Down, 1310, 388, 145, 85, down(levelButton(1, Tone::green))) \
    X(btLevel1DownBlue, 1677, 430, 145, 85, down(levelButton(1, Tone::blue))) \
    X(btLevel1DownPurple, 1096, 388, 145, 85, down(levelButton(1, Tone::purple))) \
    X(btLevel2Up, 834, 554, 145, 85, levelButton(2)) \
    X(btLevel2Down, 980, 554, 145, 85, down(levelButton(2, Tone::green))) \
    X(btLevel2DownBlue, 1126, 554, 145, 85, down(levelButton(2, Tone::blue))) \
    X(btLevel2DownPurple, 1788, 260, 145, 85, down(levelButton(2, Tone::purple))) \
    X(btLevel3Up, 1934, 211, 145, 85, levelButton(3)) \
    X(btLevel3Down, 2024, 297, 145, 85, down(levelButton(3, Tone::green))) \
    X(btLevel3DownBlue, 2024, 383, 145, 85, down(levelButton(3, Tone::blue))) \
    X(btLevel3DownPurple, 1168, 780, 145, 85, down(levelButton(3, Tone::purple))) \
    X(btLevel4Up, 1168, 666, 145, 85, levelButton(4)) \
    X(btLevel4Down, 1314, 780, 145, 85, down(levelButton(4, Tone::green))) \
    X(btLevel4DownBlue, 1469, 466, 145, 85, down(levelButton(4, Tone::blue))) \
    X(btLevel4DownPurple, 1447, 552, 145, 85, down(levelButton(4, Tone::purple))) \
    X(btLevel5Up, 1549, 638, 145, 85, levelButton(5)) \
    X(btLevel5Down, 1593, 552, 145, 85, down(levelButton(5, Tone::green))) \
    X(btLevel5DownBlue, 1695, 638, 145, 85, down(levelButton(5, Tone::blue))) \
    X(btLevel5DownPurple, 1739, 516, 145, 85, down(levelButton(5, Tone::purple))) \
    X(btLevel6Up, 1841, 602, 145, 85, levelButton(6)) \
    X(btLevel6Down, 1885, 482, 145, 85, down(levelButton(6, Tone::green))) \
    X(btLevel6DownBlue, 2031, 469, 145, 85, down(levelButton(6, Tone::blue))) \
    X(btLevel6DownPurple, 2031, 555, 145, 85, down(levelButton(6, Tone::purple))) \
    /* home commands */ \
    X(HomeBtn01Up, 1789, 915, 99, 50, tab(Icon::people, "")) \
    X(HomeBtn01Down, 2060, 641, 99, 50, down(tab(Icon::people, ""))) \
    X(HomeBtn02Up, 1447, 638, 99, 50, tab(Icon::person, "PROFILE")) \
    X(HomeBtn02Down, 2083, 52, 99, 50, down(tab(Icon::person, "PROFILE"))) \
    X(HomeBtn03Up, 1312, 0, 99, 50, tab(Icon::podium, "LEAGUES")) \
    X(HomeBtn03Down, 1312, 51, 99, 50, down(tab(Icon::podium, "LEAGUES"))) \
    X(HomeBtn04Up, 1312, 102, 99, 50, tab(Icon::star, "TOP PLAYERS")) \
    X(HomeBtn04Down, 1412, 0, 99, 50, down(tab(Icon::star, "TOP PLAYERS"))) \
    X(HomeBtn06Up, 1412, 51, 99, 50, tab(Icon::signOut, "SIGN OUT")) \
    X(HomeBtn06Down, 1412, 102, 99, 50, down(tab(Icon::signOut, "SIGN OUT"))) \
    /* sign-in */ \
    X(LoginPlayGuest, 961, 104, 116, 51, button(Tone::green, "PLAY AS GUEST")) \
    X(LoginPlayGuestDown, 1078, 104, 116, 51, down(button(Tone::green, "PLAY AS GUEST"))) \
    X(LoginGooglePlayUp, 961, 156, 116, 51, button(Tone::darkBlue, "GOOGLE PLAY", Icon::play)) \
    X(LoginGooglePlayDown, 1078, 156, 116, 51, \
      down(button(Tone::darkBlue, "GOOGLE PLAY", Icon::play))) \
    X(LoginGameCenter, 1195, 0, 116, 51, button(Tone::darkBlue, "GAME CENTER", Icon::gamepad)) \
    X(LoginGameCenterDown, 1195, 52, 116, 51, \
      down(button(Tone::darkBlue, "GAME CENTER", Icon::gamepad))) \
    /* friends and league */ \
    X(FriendsBtnContactsUp, 2029, 958, 159, 48, tab(Icon::contacts, "CONTACTS")) \
    X(FriendsBtnContactsDown, 997, 829, 159, 48, down(tab(Icon::contacts, "CONTACTS"))) \
    X(FriendsBtnFacebookUp, 1589, 906, 159, 48, tab(Icon::facebook, "FACEBOOK")) \
    X(FriendsBtnFacebookDown, 1272, 554, 159, 48, down(tab(Icon::facebook, "FACEBOOK"))) \
    X(MyLeagueBtnAddUp, 1287, 617, 159, 48, tab(Icon::plus, "ADD FRIENDS")) \
    X(MyLeagueBtnAddDown, 641, 443, 159, 48, down(tab(Icon::plus, "ADD FRIENDS"))) \
    X(MyLeagueBtnContactsUp, 321, 838, 159, 48, tab(Icon::podium, "MY LEAGUE")) \
    X(MyLeagueBtnContactsDown, 321, 887, 159, 48, down(tab(Icon::podium, "MY LEAGUE"))) \
    /* warm-up and pass-the-device; in the step buttons Down names the normal look */ \
    X(PlayAndPassNames, 960, 236, 236, 121, namesTitle()) \
    X(warmupBackDown, 1841, 688, 218, 51, whiteButton("BACK", Icon::back)) \
    X(warmupBackUp, 1458, 414, 218, 51, down(button(Tone::green, "BACK", Icon::back))) \
    X(warmupBackUpBlue, 1889, 906, 218, 51, down(button(Tone::blue, "BACK", Icon::back))) \
    X(warmupBackUpPurple, 641, 287, 218, 51, down(button(Tone::purple, "BACK", Icon::back))) \
    X(warmupGodownDown, 2083, 692, 108, 51, stepper(Icon::minus)) \
    X(warmupGoupUp, 2083, 0, 108, 51, down(stepper(Icon::minus))) \
    X(warmupGoupDown, 834, 640, 109, 51, stepper(Icon::plus)) \
    X(warmupGodownUp, 834, 692, 109, 51, down(stepper(Icon::plus))) \
    X(warmupNextDown, 641, 339, 218, 51, whiteButton("NEXT", Icon::next)) \
    X(warmupNextUp, 641, 391, 218, 51, down(button(Tone::blue, "NEXT", Icon::next))) \
    X(warmupPopBlue, 557, 838, 219, 162, countPanel(Tone::blue)) \
    X(warmupPopBluePlayers, 777, 838, 219, 162, playersPanel()) \
    X(warmupPopCount, 876, 357, 219, 162, countPanel(Tone::green)) \
    X(warmupPurplePopCount, 948, 666, 219, 162, countPanel(Tone::purple)) \
    X(warnUpBg, 320, 0, 320, 480, stepBackground(Tone::green)) \
    X(warnUpBgBlue, 0, 0, 320, 480, stepBackground(Tone::blue)) \
    X(warnUpBgPurple, 0, 480, 320, 480, stepBackground(Tone::purple)) \
    /* question screen: btAnswerDown is the normal look, btAnswerUp the pressed one */ \
    X(barraProgressoTimer, 1483, 372, 244, 42, track()) \
    X(btAnswerDown, 1728, 373, 295, 56, answerButton()) \
    X(btAnswerUp, 1200, 161, 295, 56, down(answerButton())) \
    X(jokerOff, 1987, 641, 51, 42, joker(Tone::gray)) \
    X(jokerOn, 2144, 890, 51, 42, joker(Tone::green)) \
    X(questionBackground, 1788, 0, 294, 161, questionPanel(Tone::green)) \
    X(questionBackgroundBlue, 1549, 744, 294, 161, questionPanel(Tone::blue)) \
    X(questionBackgroundPurple, 1844, 744, 294, 161, questionPanel(Tone::purple)) \
    /* ranking tabs */ \
    X(rank01in, 1792, 211, 64, 48, down(tab(Icon::star, "TOP"))) \
    X(rank01out, 1964, 963, 64, 48, tab(Icon::star, "TOP")) \
    X(rank02in, 1857, 211, 64, 48, down(tab(Icon::cup, "CUPS"))) \
    X(rank02out, 2083, 103, 64, 48, tab(Icon::cup, "CUPS")) \
    X(rank03in, 1952, 430, 64, 48, down(tab(Icon::calendar, "MONTH"))) \
    X(rank03out, 1242, 388, 64, 48, tab(Icon::calendar, "MONTH")) \
    X(rank04in, 1242, 437, 64, 48, down(tab(Icon::stopwatch, "ROUND"))) \
    X(rank04out, 1496, 153, 64, 48, tab(Icon::stopwatch, "ROUND")) \
    X(rank05in, 801, 443, 64, 48, down(tab(Icon::medal, "PRO"))) \
    X(rank05out, 481, 838, 64, 48, tab(Icon::medal, "PRO")) \
    /* labels */ \
    X(labelBestMonthScore, 2080, 275, 52, 20, centredLabel("BEST\nMONTH")) \
    X(labelBestRanking, 2133, 275, 52, 20, centredLabel("BEST\nRANKING")) \
    X(labelChooseDificulty, 1549, 724, 200, 18, centredLabel("CHOOSE DIFFICULTY")) \
    X(labelCorrectAnswers, 722, 826, 58, 11, label("CORRECT %")) \
    X(labelCurrentMonthScore, 1055, 520, 52, 20, centredLabel("MONTH\nSCORE")) \
    X(labelCurrentRanking, 1055, 541, 56, 10, label("RANKING")) \
    X(labelCurrentRanking2, 2108, 933, 52, 20, centredLabel("CURRENT\nRANKING")) \
    X(labelFriendsTitle, 1743, 966, 220, 30, title("FRIENDS")) \
    X(labelGamesPlayed, 641, 826, 80, 11, label("GAMES PLAYED")) \
    X(labelGamesWon, 845, 811, 70, 11, centredLabel("GAMES WON")) \
    X(labelLevel, 845, 823, 30, 10, label("LEVEL")) \
    X(labelMyLeague, 834, 520, 220, 30, title("MY LEAGUE")) \
    X(labelMyScore, 641, 811, 150, 14, label("MY SCORE")) \
    X(labelOverallScore, 792, 811, 52, 20, centredLabel("OVERALL\nSCORE")) \
    X(labelOveralPoints, 472, 967, 84, 10, label("POINTS")) \
    X(labelProfile, 1702, 955, 60, 10, label("PROFILE")) \
    X(labelProfileJoker, 1772, 346, 30, 10, label("JOKER")) \
    X(labelPromotionZone, 1168, 752, 150, 14, label("PROMOTION ZONE")) \
    X(labelRoundLeader, 641, 492, 150, 14, label("ROUND LEADER")) \
    X(labelThrophiesWon, 442, 989, 49, 9, label("TROPHIES")) \
    X(labelTraining01, 641, 507, 150, 14, label("LAST ANSWER")) \
    X(labelTraining02, 961, 208, 150, 14, label("TOTAL SCORE")) \
    X(labelTraining03, 321, 967, 150, 14, label("RIGHT ANSWERS")) \
    /* buttons */ \
    X(btEditOff, 1492, 260, 295, 48, button(Tone::gray, "EDIT", Icon::pencil)) \
    X(btEditOn, 1196, 259, 295, 48, button(Tone::green, "EDIT", Icon::pencil)) \
    X(btPlayBlue, 1788, 162, 295, 48, button(Tone::blue, "PLAY", Icon::play)) \
    X(btSaveDown, 1496, 211, 295, 48, down(button(Tone::green, "SAVE"))) \
    X(btSaveOff, 641, 762, 295, 48, button(Tone::gray, "SAVE")) \
    X(btSaveOn, 997, 906, 295, 48, button(Tone::green, "SAVE")) \
    /* bars, cups and other art */ \
    X(barraProgressoLevel, 1200, 217, 295, 42, track()) \
    X(barraSeparadoraTop, 320, 999, 236, 1, line()) \
    X(barraSeparadoraTopPlayers, 0, 1005, 287, 1, line()) \
    X(barraVertical, 1547, 638, 1, 50, line()) \
    X(bestOfTheMonth, 472, 978, 84, 10, centredLabel("BEST OF MONTH")) \
    X(gameWinner, 1637, 955, 64, 10, centredLabel("GAME WINNER")) \
    X(greenCircle, 876, 286, 58, 58, ringCircle()) \
    X(itemListScore, 1196, 355, 287, 32, listRow()) \
    X(meses, 1483, 356, 286, 16, months()) \
    X(taca1, 1922, 211, 11, 17, cup(1)) \
    X(taca1_, 1922, 229, 11, 16, emptyCup(1)) \
    X(taca2, 1157, 829, 10, 17, cup(2)) \
    X(taca2_, 1894, 997, 9, 16, emptyCup(2)) \
    X(trofeusGanhos, 1673, 966, 69, 47, trophiesControl()) \
    X(trophiesWon, 2085, 153, 113, 69, trophies()) \
    /* without a current reader */ \
    X(currentPosition, 1096, 474, 120, 14, label("CURRENT POSITION")) \
    X(labelRoundScores, 997, 955, 220, 30, title("ROUND SCORES")) \
    X(labelTopPlayers, 1157, 866, 220, 30, title("TOP PLAYERS")) \
    X(btCreatNewLeagueUp, 1224, 955, 295, 48, \
      button(Tone::green, "CREATE NEW LEAGUE", Icon::plus)) \
    X(btPlayVia, 1293, 906, 295, 48, button(Tone::blue, "PLAY VIA FACEBOOK", Icon::facebook)) \
    X(btShareFacebook, 1195, 104, 116, 51, button(Tone::blue, "SHARE", Icon::share)) \
    X(labelSeeRankings, 321, 982, 120, 14, label("SEE RANKINGS")) \
    X(yourLeagues, 321, 936, 220, 30, title("YOUR LEAGUES"))

// clang-format on

namespace sheet {

// The comma at the end separates the rows, since the list itself puts nothing between them, and a
// brace initialiser accepts the one left over after the last row. An art argument such as
// button(Tone::green, "OK") counts as one macro argument because its comma is inside parentheses.
// A braced Art value with bare commas would be split into several arguments and fail to expand.
#define ZQ_SHEET_REGION_ROW(name, x, y, width, height, art) \
    RegionRow{#name, x, y, width, height, art},
// Being constexpr lets layoutIsSound() read the array during compilation, so whatever a row uses
// for its art must be constexpr too. Being inline gives the program one array however many sources
// include the header. The entries follow the order of the table.
inline constexpr RegionRow REGIONS[] = {ZQ_SHEET_REGIONS(ZQ_SHEET_REGION_ROW)};
#undef ZQ_SHEET_REGION_ROW

// Taken from the array, so adding or removing a row needs no second edit. This works only on the
// array itself; the same division on a pointer to its first row would give a wrong count.
inline constexpr int REGION_COUNT = sizeof(REGIONS) / sizeof(REGIONS[0]);

// Accepts a row whose far edge falls exactly on the sheet's edge, as the far edge is not part of
// the region: trophiesWon passes with 2085 + 113 = 2198, and would fail if it started at 2086.
// Width and height must be at least 1, so the separator barraVertical, 1 by 50, passes, while a
// row with a size left at zero is refused.
constexpr bool insideSheet(const RegionRow& r) {
    return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= SHEET_WIDTH &&
           r.y + r.height <= SHEET_HEIGHT;
}

// Two rectangles share a pixel only if their spans cross on both axes, so one false comparison is
// enough to part them. The comparisons are strict to let neighbours touch: navBar and
// barraSeparadoraTopPlayers cross horizontally, but 1005 < 960 + 45 is false, so they do not
// overlap. Moved up to y 1004, the line would give 1004 < 1005 and be reported. Swapping a and b
// gives the same answer.
constexpr bool overlap(const RegionRow& a, const RegionRow& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

/// Whether every row lies on the sheet and no two rows overlap.
constexpr bool layoutIsSound() {
    for (int i = 0; i < REGION_COUNT; ++i) {
        // Row i is tested against the sheet before it is paired. The rows after it may not have
        // been tested yet, but each gets its turn as i, so a true result covers them all.
        if (!insideSheet(REGIONS[i])) {
            return false;
        }
        // Starting at i + 1 visits each pair once, which is enough because overlap() is symmetric,
        // and keeps a row from being compared with itself, which would count as an overlap. Four
        // rows make 3 + 2 + 1 = 6 comparisons; the work grows with the square of the table and is
        // done by the compiler.
        for (int j = i + 1; j < REGION_COUNT; ++j) {
            if (overlap(REGIONS[i], REGIONS[j])) {
                // The first clash settles the answer, and the result does not say which rows were
                // involved.
                return false;
            }
        }
    }
    return true;
}

}  // namespace sheet
