/*
 * Builds a button grid from a constant table and keeps a live player count over its first button.
 * A press goes through run, which opens a section or signs out. The count is first drawn from the
 * last known value and then redrawn on each update of the server link, with a badge fitted to the
 * new text.
 */
#include "view/sections/home/HomeCommands.h"

#include <string>

#include "controllers/UserController.h"
#include "framework/Box.h"
#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/Device.h"
#include "framework/SectionDirection.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "services/Red5Conn.h"
#include "view/game/online/Game.h"

namespace {

// One button: its two looks, its offset from the grid corner and its action. A path takes
// precedence over signOut; with neither, as in the first entry, a press does nothing beyond the
// button's own look.
struct Command {
    const rt::Rect* up;
    const rt::Rect* down;
    int x;
    int y;
    /// The section it opens; none for friends and the sign-out.
    const char* path;
    bool signOut;
};

// Columns and rows in design units from the grid's corner.
constexpr Command COMMANDS[] = {
    {&R::HomeBtn01Up, &R::HomeBtn01Down, 0, 0, nullptr, false},
    {&R::HomeBtn02Up, &R::HomeBtn02Down, 99, 0, "profile", false},
    {&R::HomeBtn03Up, &R::HomeBtn03Down, 199, 0, "leagues", false},
    {&R::HomeBtn04Up, &R::HomeBtn04Down, 0, 50, "topplayers", false},
    {&R::HomeBtn06Up, &R::HomeBtn06Down, 199, 50, nullptr, true},
};

// The count sits on the friends button, in white on a small badge of the pressed green drawn
// on a layer above the buttons, so it reads on both of the button's looks.
constexpr int ONLINE_Y = 34;
constexpr int ONLINE_HEIGHT = 18;
constexpr std::uint32_t BADGE_COLOR = 0x3FB84E;
constexpr int BADGE_PADDING = 6;
constexpr int BADGE_RADIUS = 3;

void run(const Command& command) {
    if (command.path) {
        CORE::gotoSection(command.path, SectionDirection::LEFT);
    } else if (command.signOut) {
        MainModel::instance().userController->logout();
    }
}

}  // namespace

HomeCommands::HomeCommands(CanvasControl& canvas, const PointM& pos) : pos_(pos.cp()) {
    for (const Command& command : COMMANDS) {
        // Capturing the entry by reference holds because COMMANDS has static storage and outlives
        // the buttons.
        canvas.createSheetButtonP(pos_.cp().add(command.x, command.y), *command.up, *command.down,
                                  [&command](const EventData&) { run(command); });
    }
    badgeLayer_ = rt::Ref<CanvasBitmap>(&canvas.addLayer(BADGE_LAYER, false, false));
    const PointM label = pos_.cp().add(0, ONLINE_Y).setR(R::HomeBtn01Up.width, ONLINE_HEIGHT);
    online_ = TextFieldMobile::setTextRect(this, "online-users", "", label);
    // Needs both online_ and badgeLayer_, so it comes after they are set; it gives the label a
    // number before the server replies.
    showOnlinePlayers(Game::onlinePlayers);
    if (Red5Conn* link = MainModel::RED5.get()) {
        onlineUpdates_ =
            link->onlinePlayersUpdatedSignal.add([this](int count) { showOnlinePlayers(count); });
        // Asked only after the subscription exists, so the reply cannot be missed. Without a link
        // the label keeps the last known count.
        link->getUsers();
    }
}

HomeCommands::~HomeCommands() = default;

void HomeCommands::showOnlinePlayers(int count) {
    online_->setText(std::to_string(count));
    const int f = Device::f;
    // The badge is sized to the text and centred on it. With f = 2, a text 20 wide in a label 180
    // wide gives a width of 20 + 24 = 44 and a left edge 68 into the label.
    const double width = online_->textWidth() + 2 * BADGE_PADDING * f;
    const double height = online_->textHeight() + f;
    const double x = online_->x() + (online_->width() - width) / 2;
    const double y = online_->y() + rt::TextField::GUTTER + (online_->textHeight() - height) / 2;
    auto badge = rt::make<Box>(width, height, BADGE_COLOR, 1, BADGE_RADIUS * f);
    // The old badge is wiped first, or a wide one would still show around a narrower successor.
    badgeLayer_->clear();
    badgeLayer_->drawSprite(static_cast<int>(x), static_cast<int>(y), badge.get());
}
