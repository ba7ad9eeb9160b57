/*
 * Gives the list screens their common frame and runs the waiting side of a list request. The
 * ListScreen functions keep no state of their own: they build art on the screen passed in, or
 * drive the loading overlay and the navigator. ListCourse holds the two handles of a running
 * request, one for the reply and one for the wait; end() drops both, whether the reply came, the
 * wait ran out or the screen was left.
 */
#include "view/sections/leagues/ListScreen.h"

#include <cmath>
#include <string>

#include "events/ZulmoEvent.h"
#include "framework/Box.h"
#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/Colors.h"
#include "framework/Device.h"
#include "framework/ILoading.h"
#include "framework/SectionDirection.h"
#include "framework/TextFieldMobile.h"
#include "model/MainModel.h"
#include "model/SectionNavigator.h"
#include "services/APICall.h"
#include "view/components/TopBar.h"
#include "view/game/online/Game.h"

namespace {

const std::string PLAYERS_TEXT = "ONLINE PLAYERS ";
const std::string LOADING_TEXT = "Loading list data";

}  // namespace

rt::Ref<CanvasControl> ListScreen::openCanvas(rt::DisplayObjectContainer& screen) {
    auto canvas = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
    screen.addChild(canvas);
    canvas->lock();
    TopBar(*canvas, "home", TopBar::NONE);
    return canvas;
}

// Whole design units keep the left edge even: a stage 325 wide gives 12.5, cut to 12.
PointM ListScreen::listRect(int top) {
    const double width = CORE::stageWidthDef();
    return PointM(std::trunc((width - LIST_WIDTH) / 2), top, LIST_WIDTH,
                  LIST_HEIGHT + Device::extra(1));
}

// The two buttons are centred as one block of 318: on a stage 325 wide the left one starts at 3
// and the right one at 162.
PointM ListScreen::bottomPair() {
    PointM place = PointM(0, 0, 2 * BUTTON_WIDTH, BOTTOM_HEIGHT).alignBottom();
    return place.setX(std::trunc((CORE::stageWidthDef() - 2 * BUTTON_WIDTH) / 2));
}

void ListScreen::drawOnlinePlayers(rt::DisplayObjectContainer& screen) {
    drawOnlinePlayers(screen, CORE::stageHeightDef() - BOTTOM_HEIGHT - STRIP_HEIGHT);
}

// The number is the one known now; the strip is not updated.
void ListScreen::drawOnlinePlayers(rt::DisplayObjectContainer& screen, double top) {
    const int f = Device::f;
    auto strip = rt::make<Box>(CORE::stageWidthDevice(), STRIP_HEIGHT * f, Colors::darkBlue);
    strip->setY(top * f);
    screen.addChild(strip);
    auto label = TextFieldMobile::setText(&screen, "scores-online-players",
                                          PLAYERS_TEXT + std::to_string(Game::onlinePlayers),
                                          std::trunc(CORE::stageWidthDef()), STRIP_HEIGHT);
    // textHeight() leaves out the field's gutter, so it is taken off to centre the letters, not
    // the field. With f at 2 and top at 410, a text 30 high starts at 820 + 7 = 827, and the field
    // one gutter higher.
    label->setY(top * f + (STRIP_HEIGHT * f - label->textHeight()) / 2 - rt::TextField::GUTTER);
}

void ListScreen::showWaiting() {
    MainModel::loading().show(true).setText(LOADING_TEXT);
}

rt::Registration ListScreen::waitForList(std::function<void()> callback) {
    showWaiting();
    return MainModel::loading().setCallback(WAIT_TICK, std::move(callback));
}

void ListScreen::giveUp() {
    MainModel::notify(MainModel::instance().getText(GIVE_UP_TEXT));
    SectionNavigator::main().gotoSection("home", SectionDirection::LEFT);
}

void ListCourse::send(const std::string& replyType, const std::string& action,
                      const nlohmann::json& vars) {
    MainModel::API->call(replyType, action, vars);
}

// The course keeps a single wait handle, so a new wait takes the place of the earlier one.
void ListCourse::wait(std::function<void()> callback) {
    wait_ = ListScreen::waitForList(std::move(callback));
}

void ListCourse::waitToGiveUp() {
    // The callback keeps this course's address, so the course must stay where it is while the wait
    // is on. It ends the course first, so a late reply is no longer heard, and giveUp() is static
    // and needs nothing from the course afterwards.
    wait([this] {
        end();
        ListScreen::giveUp();
    });
}

void ListCourse::end() {
    reply_.reset();
    wait_.reset();
}

const nlohmann::json& ListScreen::rowsOf(const ZulmoEvent& reply) {
    // Static because a reference is returned. Otherwise the reference leads into the reply and is
    // good only as long as the reply lives.
    static const nlohmann::json none = nlohmann::json::array();
    const nlohmann::json& rows = reply.values();
    return rows.is_array() ? rows : none;
}
