/*
 * Turns a button set into one or two picture buttons near the bottom of the dialog, and a press
 * into a single answer on the central bus. The constructor splits the set into statuses and places
 * them; each button carries its own status to respond(), which starts the close before it
 * dispatches.
 */
#include "view/components/SimplePopUp.h"

#include <utility>
#include <vector>

#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "init/resources/R.h"

namespace {

struct ButtonArt {
    const rt::Rect* up;
    const rt::Rect* down;
};

ButtonArt artOf(unsigned status) {
    switch (status) {
        case PopUp::OK:
            return {&R::popupBtnOk, &R::popupBtnOkDown};
        case PopUp::CANCEL:
            return {&R::popupBtnCancel, &R::popupBtnCancelDown};
        case PopUp::YES:
            return {&R::popupBtnYes, &R::popupBtnYesDown};
        // statusesOf() yields only the four single statuses, so here this branch serves NO.
        default:
            return {&R::popupBtnNo, &R::popupBtnNoDown};
    }
}

/// The statuses of a button set, left to right; none for an unknown set.
std::vector<unsigned> statusesOf(unsigned buttons) {
    switch (buttons) {
        case PopUp::OK:
        case PopUp::CANCEL:
        case PopUp::YES:
        case PopUp::NO:
            return {buttons};
        case PopUp::OK_CANCEL:
            return {PopUp::OK, PopUp::CANCEL};
        case PopUp::YES_CANCEL:
            return {PopUp::YES, PopUp::CANCEL};
        case PopUp::YES_NO:
            return {PopUp::YES, PopUp::NO};
        default:
            return {};
    }
}

}  // namespace

SimplePopUp::SimplePopUp(unsigned id, unsigned type, unsigned buttons) : PopUp(id, type) {
    const int f = Device::f;
    const double screen = CORE::stageWidthDevice();
    // Measured up from the content area's bottom: 51 + 15 = 66 design units, scaled by f.
    const int top = _y() + _height() - (BUTTON_HEIGHT + BOTTOM_MARGIN) * f;
    const std::vector<unsigned> statuses = statusesOf(buttons);
    if (statuses.size() == 1) {
        addButton(static_cast<int>((screen - BUTTON_WIDTH * f) / 2), top, statuses[0]);
    } else if (statuses.size() == 2) {
        const int rowWidth = 2 * BUTTON_WIDTH + BUTTON_GAP;
        // With f = 2 and a stage 640 wide, the row takes 237 * 2 = 474, so left is 83 and the
        // second button starts at 83 + 242 = 325.
        const int left = static_cast<int>((screen - rowWidth * f) / 2);
        addButton(left, top, statuses[0]);
        addButton(left + (BUTTON_WIDTH + BUTTON_GAP) * f, top, statuses[1]);
    }
}

void SimplePopUp::addButton(int x, int y, unsigned status) {
    const ButtonArt art = artOf(status);
    // The dialog owns the canvas, so a strong reference in the callback could keep both alive.
    // lock() also holds the dialog while respond() runs.
    canvas().createSheetButton(x, y, *art.up, *art.down,
                               [self = rt::WeakRef<SimplePopUp>(this), status](const EventData&) {
                                   if (auto popup = self.lock()) {
                                       popup->respond(status);
                                   }
                               });
}

void SimplePopUp::respond(unsigned status) {
    // The dialog still exists while it fades, and a second press must not send a second response.
    if (closing()) {
        return;
    }
    const int dialog = static_cast<int>(id());
    close(dialog, false);
    ZulmoEvent response(ZulmoEvent::POPUP_RESPONSE, StatusId{static_cast<int>(status), dialog});
    CentralEventSystem::singleton().dispatchEvent(response);
}
