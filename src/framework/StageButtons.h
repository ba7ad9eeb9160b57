#pragma once
// The canvas press buttons a player can reach on the stage, by the sheet region of their up
// look, so that scripts press them by name at any device size. A button is reached when a
// press at its centre now goes to it: the centre lies on the stage, nothing above its canvas
// takes the press there (the input blocker of a slide, a pop-up, the notification bar, the
// loading overlay), and the canvas routes it to the button's layer.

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
    /// Every canvas button under `root` that a press reaches now, topmost first.
    static std::vector<StageButton> list(const rt::DisplayObject& root);
    /// The topmost one named `name`.
    static std::optional<StageButton> find(const rt::DisplayObject& root, const std::string& name);
};
