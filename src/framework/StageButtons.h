#pragma once
// The canvas press buttons a player can reach on the stage, by the sheet region of their up
// look, so that scripts press them by name at any device size.

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Geometry.h"

namespace rt {
class DisplayObject;
}

struct StageButton {
    /// The region of its normal look; "-" for a bitmap button.
    std::string name;
    /// Its press area in stage pixels.
    rt::Rect rect;
};

class StageButtons {
  public:
    /// Every pressable canvas button under `root` shown on the stage, topmost first.
    static std::vector<StageButton> list(const rt::DisplayObject& root);
    /// The topmost one named `name`.
    static std::optional<StageButton> find(const rt::DisplayObject& root, const std::string& name);
};
