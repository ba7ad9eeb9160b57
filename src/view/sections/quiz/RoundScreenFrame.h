#pragma once
// The frame the three result screens share: a top bar whose back control leaves the game, the
// title, the players-online strip at the bottom, and the waiting bar with its label.

#include <string>
#include <vector>

#include "framework/PointM.h"
#include "model/vo/RankedUserModel.h"
#include "runtime/core/RefCounted.h"

class BarTimerSimple;
class CanvasControl;
class ZulmoList;
namespace rt {
class Sprite;
}

namespace round_screen {

/// Design units.
constexpr int TITLE_GAP = 5;
constexpr int TITLE_WIDTH = 600;
constexpr int TITLE_HEIGHT = 22;
constexpr int LIST_GAP = 35;
constexpr int LIST_WIDTH = 300;
constexpr int LIST_HEIGHT = 310;
constexpr int STRIP_HEIGHT = 22;
constexpr int BAR_BOTTOM = 40;
constexpr int BAR_HEIGHT = 3;
/// The waiting label's middle stands this far above the bar, clear of the list.
constexpr int LABEL_GAP = 20;
constexpr int LABEL_HEIGHT = 30;

/// The title's top, below the top bar.
int titleTop();
/// Draws the frame and returns its bar, not yet started.
rt::Ref<BarTimerSimple> drawFrame(rt::Sprite& parent, CanvasControl& canvas,
                                  const std::string& title, const std::string& waiting);
/// The ranking list of `rows`, centred below the title, scrolled to the player's own row.
rt::Ref<ZulmoList> addList(rt::Sprite& parent, const std::vector<RankedUserModel>& rows);

}  // namespace round_screen
