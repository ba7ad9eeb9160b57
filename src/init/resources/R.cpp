/*
 * Keeps one decoded sprite sheet for the program and answers questions about the regions on it.
 * loadSpriteSheet and spriteSheet share the picture held by chosenSheet, where null means that
 * none is loaded. game and nameOf recognise a region by its address, so they need a reference to
 * the member of R, not a copy.
 */
#include "init/resources/R.h"

#include <array>
#include <filesystem>
#include <iostream>

#include "framework/Device.h"
#include "framework/GameValues.h"
#include "runtime/core/Package.h"
#include "runtime/core/Resets.h"
#include "runtime/image/Picture.h"

static_assert(
    sheet::layoutIsSound(),
    "a sprite-sheet region leaves the sheet or overlaps another: run artgen to see which");

namespace {

// Holds addresses, not copies, because R::game compares them and returns references to the table's
// own rectangles.
struct Colouring {
    const rt::Rect* plain;
    const rt::Rect* blue;
    const rt::Rect* purple;
};

// Each row is plain, blue, purple. A region without a row here looks the same in all modes.
constexpr std::array<Colouring, 10> COLOURINGS{{
    {&R::questionBackground, &R::questionBackgroundBlue, &R::questionBackgroundPurple},
    {&R::warnUpBg, &R::warnUpBgBlue, &R::warnUpBgPurple},
    {&R::warmupPopCount, &R::warmupPopBlue, &R::warmupPurplePopCount},
    {&R::warmupBackUp, &R::warmupBackUpBlue, &R::warmupBackUpPurple},
    {&R::btLevel1Down, &R::btLevel1DownBlue, &R::btLevel1DownPurple},
    {&R::btLevel2Down, &R::btLevel2DownBlue, &R::btLevel2DownPurple},
    {&R::btLevel3Down, &R::btLevel3DownBlue, &R::btLevel3DownPurple},
    {&R::btLevel4Down, &R::btLevel4DownBlue, &R::btLevel4DownPurple},
    {&R::btLevel5Down, &R::btLevel5DownBlue, &R::btLevel5DownPurple},
    {&R::btLevel6Down, &R::btLevel6DownBlue, &R::btLevel6DownPurple},
}};

constexpr int PLAY_PASS = 1;
constexpr int WARM_UP = 3;

rt::Ref<rt::BitmapData>& chosenSheet() {
    static rt::Ref<rt::BitmapData> sheet;
    return sheet;
}

}  // namespace

const std::string& R::sheetPath(int f) {
    return f == 1 ? SHEET_1X : SHEET_2X;
}

bool R::loadSpriteSheet(std::string& why) {
    auto& sheet = chosenSheet();
    if (sheet) {
        return true;
    }
    const std::string path = rt::Package::path(sheetPath(Device::f));
    // A failed load leaves null, so the next call tries again. The file is examined only after a
    // failure, to choose the message.
    sheet = rt::Picture::load(path);
    if (!sheet) {
        std::error_code failure;
        why = std::filesystem::is_regular_file(path, failure) ? "not a PNG or JPEG picture"
                                                              : "the file cannot be read";
    }
    return sheet != nullptr;
}

rt::BitmapData& R::spriteSheet() {
    std::string why;
    if (!loadSpriteSheet(why)) {
        std::cerr << "sprite sheet " << sheetPath(Device::f) << ": " << why << "\n";
        // The empty image is kept as the sheet, so the message is printed once and later calls,
        // loadSpriteSheet included, count it as loaded.
        chosenSheet() = rt::make<rt::BitmapData>(0, 0, true, 0);
    }
    return *chosenSheet();
}

const rt::Rect& R::game(const rt::Rect& r) {
    const int mode = GameValues::currGameType;
    if (mode != PLAY_PASS && mode != WARM_UP) {
        return r;
    }
    for (const Colouring& c : COLOURINGS) {
        // In mode 1, R::warnUpBg gives R::warnUpBgBlue, while a copy with equal numbers matches no
        // row and comes back unchanged.
        if (c.plain == &r) {
            return mode == PLAY_PASS ? *c.blue : *c.purple;
        }
    }
    return r;
}

std::string R::nameOf(const rt::Rect& r) {
// Expands to one address test per region of the table, each returning the region's identifier as
// text.
#define ZQ_REGION_NAME(name, x, y, width, height, art) \
    if (&r == &R::name) {                              \
        return #name;                                  \
    }
    ZQ_SHEET_REGIONS(ZQ_REGION_NAME)
#undef ZQ_REGION_NAME
    return "";
}

void R::resetForTests() {
    // The next use loads again, for the value Device::f has by then.
    chosenSheet() = nullptr;
}

namespace {

const rt::Resets reset{rt::ResetStage::Framework, &R::resetForTests};

}  // namespace
