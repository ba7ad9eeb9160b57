/*
 * Lays out a shared screen frame from two ends: the title and list are placed downwards from the
 * top bar, the tabs and players strip upwards from the bottom edge. build then raises the loading
 * overlay with its give-up callback and hands the list rectangle back to the calling screen.
 */
#include "view/sections/friends/FriendsFrame.h"

#include "framework/Device.h"
#include "framework/ILoading.h"
#include "framework/SectionDirection.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/SectionNavigator.h"
#include "view/components/TopBar.h"
#include "view/sections/leagues/ListScreen.h"

namespace {

// Layout in design units.
constexpr int TITLE_BELOW_BAR = 6 + 12;
constexpr int TITLE_TO_LIST = 5;

}  // namespace

PointM FriendsFrame::build(Section& screen, CanvasControl& canvas, Tab own, int giveUpTick) {
    TopBar(canvas, "home", TopBar::NONE);
    const int titleY = TopBar::height() + TITLE_BELOW_BAR;
    canvas.drawSheetP(PointM(0, titleY).centerX(R::labelFriendsTitle), R::labelFriendsTitle);
    const int listY = titleY + static_cast<int>(R::labelFriendsTitle.height) + TITLE_TO_LIST;
    // The undivided extra height goes to the list alone, so a taller screen shows more rows while
    // the title keeps its place.
    const PointM listPos =
        PointM(0, listY, ListScreen::LIST_WIDTH, ListScreen::LIST_HEIGHT + Device::extra(1))
            .centerXv(ListScreen::LIST_WIDTH);

    const int tabsY = static_cast<int>(PointM(0, 0).alignBottom().clean().y) -
                      static_cast<int>(R::FriendsBtnContactsUp.height);
    drawTabs(canvas, own, tabsY);
    // The strip's bottom edge meets the top of the tabs, so moving the tabs moves it too.
    ListScreen::drawOnlinePlayers(screen, tabsY - ListScreen::STRIP_HEIGHT);

    MainModel::loading().show(true);
    // The callback captures nothing and so does not depend on the screen that called build.
    MainModel::loading().setCallback(giveUpTick, [] { giveUp(); }).release();
    return listPos;
}

void FriendsFrame::drawTabs(CanvasControl& canvas, Tab own, int y) {
    // The pair is centred as one block of 2 × 159 = 318 units, and the second tab starts 159 to
    // the right of the first.
    const PointM contacts = PointM(0, y).centerXv(2 * TAB_WIDTH);
    const PointM social = contacts.cp().add(TAB_WIDTH);
    // As in the league pair: the right-hand tab goes forward, the left-hand one back.
    if (own == Tab::CONTACTS) {
        canvas.drawSheetP(contacts, R::FriendsBtnContactsDown);
        canvas.createSheetButtonP(
            social, R::FriendsBtnFacebookUp, R::FriendsBtnFacebookDown, [](const EventData&) {
                SectionNavigator::main().gotoSection("facebook", SectionDirection::LEFT);
            });
    } else {
        canvas.createSheetButtonP(
            contacts, R::FriendsBtnContactsUp, R::FriendsBtnContactsDown, [](const EventData&) {
                SectionNavigator::main().gotoSection("friends", SectionDirection::RIGHT);
            });
        canvas.drawSheetP(social, R::FriendsBtnFacebookDown);
    }
}

void FriendsFrame::giveUp() {
    MainModel::notify(MainModel::instance().getText(GIVE_UP_TEXT), 2, 4);
    SectionNavigator::main().gotoSection("home", SectionDirection::LEFT);
}
