#pragma once
// The named regions of the sprite sheet, in design units (pixels of the 1x sheet), and the
// sheet image for this device. Regions are passed and compared by identity: `game` maps a
// region to its colouring for the running game mode only when given the table's own rectangle.

#include <string>

#include "init/resources/RegionTable.h"
#include "runtime/core/Geometry.h"
#include "runtime/display/BitmapData.h"

class R {
  public:
    R() = delete;

#define ZQ_DECLARE_REGION(name, x, y, width, height, art) \
    static constexpr rt::Rect name{x, y, width, height};
    ZQ_SHEET_REGIONS(ZQ_DECLARE_REGION)
#undef ZQ_DECLARE_REGION

    /// Package paths of the two sheets: the 1x sheet and the 2x sheet.
    static inline const std::string SHEET_1X = "assets/assets.png";
    static inline const std::string SHEET_2X = "assets/assetsHD.png";

    /// The sheet for a factor: the 1x sheet for f 1, the 2x sheet for any other value.
    static const std::string& sheetPath(int f);
    /// Decodes the sheet for Device::f and keeps it for the run (the data step of start-up
    /// does, and stops when it cannot); false with `why` when it is missing or undecodable.
    static bool loadSpriteSheet(std::string& why);
    /// The kept sheet, loaded at the first call when start-up did not. One that cannot be
    /// loaded reads as an empty image, so cuts come out transparent.
    static rt::BitmapData& spriteSheet();
    /// The region to draw for `r` in the mode of GameValues::currGameType: the Blue colouring in
    /// pass-the-device (1), the Purple one in the warm-up (3), else `r` itself.
    static const rt::Rect& game(const rt::Rect& r);

    /// The name of a region of the table, given the table's own rectangle; "" for any other.
    static std::string nameOf(const rt::Rect& r);

    /// Forgets the chosen sheet (tests).
    static void resetForTests();
};
