#include "framework/StageButtons.h"

#include <algorithm>

#include "framework/CanvasControl.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

namespace {

bool within(const rt::DisplayObject* object, const rt::DisplayObject& ancestor) {
    for (; object; object = object->parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

/// A press at `centre` (stage pixels) lands on the canvas and goes to this layer's button.
bool reached(const CanvasControl& canvas, const CanvasBitmap& layer, rt::Point centre) {
    rt::Stage* stage = canvas.stage();
    if (!stage || centre.x < 0 || centre.y < 0 || centre.x >= stage->stageWidth() ||
        centre.y >= stage->stageHeight()) {
        return false;
    }
    if (!within(stage->pointerTarget(centre.x, centre.y), canvas)) {
        return false;
    }
    const rt::Point local = canvas.globalToLocal(centre);
    const CanvasBitmap* taker = canvas.layerAt(local);
    if (taker == &layer) {
        return true;
    }
    // A screen that swaps two sets of controls keeps the handlers on the hidden layer, so a
    // press on a look of the shown one reaches the hidden one's button.
    if (!taker || taker->visible() || !layer.visible()) {
        return false;
    }
    const auto under = taker->getBtnFromPoint(static_cast<int>(local.x), static_cast<int>(local.y));
    return under && under->id != 0;
}

/// Buttons in drawing order: later containers, higher layers and later buttons on top.
void collect(const rt::DisplayObject& object, std::vector<StageButton>& found) {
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
                const rt::Point to =
                    layer->localToGlobal({area.x + area.width, area.y + area.height});
                const rt::Rect rect{from.x, from.y, to.x - from.x, to.y - from.y};
                if (reached(*canvas, *layer, {rect.x + rect.width / 2, rect.y + rect.height / 2})) {
                    found.push_back({button->name.empty() ? "-" : button->name, rect});
                }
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
