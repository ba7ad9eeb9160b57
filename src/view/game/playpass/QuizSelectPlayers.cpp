/*
 * Lays the screen out from top to bottom as one vertically centred block: back button, panel,
 * minus and plus, Next. Minus and plus change the count and its label inside this class. Leaving
 * the screen goes through the central event bus instead, so the class knows nothing of the mode
 * that shows it. The label is created last, once the panel's position is known.
 */
#include "view/game/playpass/QuizSelectPlayers.h"

#include <algorithm>
#include <string>

#include "events/ZulmoEvent.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "framework/PointM.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"

namespace {

/// The minus and plus buttons rise this far into the panel's open bottom.
constexpr int BUTTONS_INTO_PANEL = 36;
// Horizontal space between minus and plus, counted in the pair's width and again in the place of
// plus.
constexpr int BUTTONS_GAP = 2;
constexpr int COUNT_HEIGHT = 52;

// The event lives on the stack for the length of the dispatch, so a listener must not keep a
// reference to it.
void raise(const std::string& type, EventData data = {}) {
    ZulmoEvent event(type, std::move(data));
    CentralEventSystem::singleton().dispatchEvent(event);
}

int height(const rt::Rect& region) {
    return static_cast<int>(region.height);
}

}  // namespace

QuizSelectPlayers::QuizSelectPlayers(rt::DisplayObjectContainer& parent, CanvasControl& canvas,
                                     int maxPlayers)
    : canvas_(canvas), maxPlayers_(maxPlayers) {
    draw(parent);
}

void QuizSelectPlayers::changePlayers(int delta) {
    // The upper bound is raised to at least MIN_PLAYERS because std::clamp is undefined when its
    // bounds are reversed. With a maximum of 4, plus at 4 leaves 4; with a maximum of 1 the count
    // stays 2.
    players_ = std::clamp(players_ + delta, MIN_PLAYERS, std::max(maxPlayers_, MIN_PLAYERS));
    nPlayers_->setText(std::to_string(players_));
}

void QuizSelectPlayers::draw(rt::DisplayObjectContainer& parent) {
    const rt::Rect& panel = R::warmupPopBluePlayers;
    // Just the part of the buttons below the panel adds to the block: a button 50 high adds 14.
    const int buttonsBelowPanel = height(R::warmupGodownDown) - BUTTONS_INTO_PANEL;
    const int block = height(R::warmupBackDown) + margin_ + height(panel) + buttonsBelowPanel +
                      margin_ + height(R::warmupNextDown);

    CanvasBitmap& panelLayer = canvas_.addLayer(PANEL_LAYER, true, false);
    canvas_.lock();
    canvas_.drawSheetCover(R::warnUpBgBlue);

    PointM back = PointM().centerX(R::warmupBackDown).centerYv(block);
    // This handler captures nothing of the screen, so it is not bound to buttons_ as the others
    // are.
    canvas_.createSheetButtonP(back, R::warmupBackDown, R::warmupBackUpBlue,
                               [](const EventData&) { raise(ZulmoEvent::EXIT_GAME); });

    // Each piece takes its y from the one above: the panel from back, minus from the panel, Next
    // from minus. A change in height here has to be made in `block` as well, or the whole is no
    // longer centred.
    PointM panelAt =
        PointM().centerX(panel).setY(back.y, false).add(0, height(R::warmupBackDown) + margin_);
    panelLayer.drawSheetP(panelAt, panel);

    const int buttonsTop = static_cast<int>(panel.height) - BUTTONS_INTO_PANEL;
    // Minus and plus are centred as a pair, so minus is placed by their joint width and plus
    // follows one button and the gap further right.
    PointM minus = PointM()
                       .centerXv(R::warmupGodownDown.width + BUTTONS_GAP + R::warmupGoupDown.width)
                       .setY(panelAt.y, false)
                       .add(0, buttonsTop);
    canvas_.createSheetButtonP(minus, R::warmupGodownDown, R::warmupGoupUp,
                               buttons_.bind([this](const EventData&) { changePlayers(-1); }));
    PointM plus = minus.cp().add(R::warmupGodownDown.width + BUTTONS_GAP);
    canvas_.createSheetButtonP(plus, R::warmupGoupDown, R::warmupGodownUp,
                               buttons_.bind([this](const EventData&) { changePlayers(1); }));

    PointM next = PointM()
                      .centerX(R::warmupNextDown)
                      .setY(minus.y, false)
                      .add(0, height(R::warmupGodownDown) + margin_);
    // players_ is read at the press, not when the button is made, so the event carries the count
    // as last changed.
    canvas_.createSheetButtonP(
        next, R::warmupNextDown, R::warmupNextUp,
        buttons_.bind([this](const EventData&) { raise(ZulmoEvent::N_USERS_SELECTED, players_); }));
    canvas_.unlock();

    const rt::Rect area = panelAt.clean();
    // The label's top is the panel's height less COUNT_HEIGHT, which puts its lower edge on the
    // panel's lower edge.
    nPlayers_ =
        TextFieldMobile::setText(&parent, "nPlayersPlayPass", std::to_string(players_), panel.width,
                                 COUNT_HEIGHT, area.x, area.y + panel.height - COUNT_HEIGHT);
}
