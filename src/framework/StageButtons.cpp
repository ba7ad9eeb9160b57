/*
 * Walks the display tree below a root and lists the pressable regions of its canvases as names
 * with rectangles in stage coordinates. collect() appends in drawing order, list() turns the
 * result round, and find() takes the first match from that list. Nothing is cached: each call
 * walks the tree again, so a result describes the stage at that moment only.
 */
#include "framework/StageButtons.h"

#include <algorithm>

#include "framework/CanvasControl.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace {

/// Buttons in drawing order: later containers, higher layers and later buttons on top.
void collect(const rt::DisplayObject& object, std::vector<StageButton>& found) {
    // A hidden object ends the walk here, so its whole subtree is left out.
    if (!object.visible()) {
        return;
    }
    if (const auto* canvas = dynamic_cast<const CanvasControl*>(&object)) {
        for (const auto& child : canvas->children()) {
            const auto* layer = dynamic_cast<const CanvasBitmap*>(child.get());
            if (!layer || !layer->_mouseEnable) {
                continue;
            }
            for (const CanvasButton* button : layer->pressableButtons()) {
                const rt::Rect area = button->upRect();
                const rt::Point from = layer->localToGlobal({area.x, area.y});
                // Both corners are converted, so the size follows the scaling above the layer: at
                // scale 2 with no offset, an area at 10,10 sized 30 by 20 becomes 20,20 sized 60
                // by 40.
                const rt::Point to =
                    layer->localToGlobal({area.x + area.width, area.y + area.height});
                found.push_back({button->name.empty() ? "-" : button->name,
                                 {from.x, from.y, to.x - from.x, to.y - from.y}});
            }
        }
        return;
    }
    if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            collect(*child, found);
        }
    }
}

}  // namespace

std::vector<StageButton> StageButtons::list(const rt::DisplayObject& root) {
    std::vector<StageButton> found;
    collect(root, found);
    std::reverse(found.begin(), found.end());
    return found;
}

std::optional<StageButton> StageButtons::find(const rt::DisplayObject& root,
                                              const std::string& name) {
    for (StageButton& button : list(root)) {
        if (button.name == name) {
            return button;
        }
    }
    return std::nullopt;
}
