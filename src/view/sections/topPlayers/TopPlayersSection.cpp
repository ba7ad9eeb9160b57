/*
 * Builds the ranking screen once, then drives it by tab number. Arriving, or pressing another tab,
 * goes through changeList, which records the tab and its action, sends the request and hands the
 * course a retry. The reply comes back to onRanking, which compares its action with the recorded
 * one before it changes the title, ends the wait and replaces the list. Leaving drops the row
 * listener and ends the course, while the tab number stays for the next entry.
 */
#include "view/sections/topPlayers/TopPlayersSection.h"

#include <array>
#include <memory>
#include <stdexcept>

#include "controllers/FacebookController.h"
#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "framework/ILoading.h"
#include "framework/TextFieldMobile.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/RankingRows.h"
#include "model/ReplyValue.h"
#include "model/UserModel.h"
#include "model/vo/RankedUserModel.h"
#include "services/APICall.h"
#include "touchlist/RankListItemRender.h"
#include "touchlist/ZulmoList.h"
#include "view/sections/leagues/ListScreen.h"

namespace {

struct Tab {
    const char* action;
    const char* title;
    const char* caption;
    const rt::Rect* up;
    const rt::Rect* down;
};

const std::array<Tab, TopPlayersSection::TABS> TAB_TABLE = {{
    {"getRankTable", "TOP PLAYERS", "Top Players", &R::rank01out, &R::rank01in},
    {"getRankTableCups", "TOP CUP WINNERS", "Top Cup Winners", &R::rank02out, &R::rank02in},
    {"getRankTableMonth", "TOP PLAYERS MONTHLY", "Top Players Monthly", &R::rank03out,
     &R::rank03in},
    {"getRankTableRound", "TOP ROUND SCORES (no bonus)", "Top Round Scores", &R::rank04out,
     &R::rank04in},
    {"getRankTablePro", "PRO RANKING", "Pro Ranking", &R::rank05out, &R::rank05in},
}};

// Tab numbers as used by tab(), counted from 1, so they must follow the order of TAB_TABLE: 2 is
// the entry at index 1.
constexpr int CUPS_TAB = 2;
constexpr int PRO_TAB = 5;

// Layout in design units.
constexpr int TITLE_TOP = 53;
constexpr int TITLE_WIDTH = 320;
constexpr int TITLE_HEIGHT = 32;
constexpr int LIST_TOP = 89;
constexpr int TAB_WIDTH = 64;
constexpr int TAB_GROUP = 12;

// Maps a 1-based tab number to its table entry: 1 gives index 0 and 5 gives index 4. 0, the value
// of currList_ before the first selection, throws like any other number outside the range.
const Tab& tab(int l) {
    if (l < 1 || l > TopPlayersSection::TABS) {
        throw std::out_of_range("no ranking tab " + std::to_string(l));
    }
    return TAB_TABLE[l - 1];
}

// The shared opening ends with the bare score, so each branch must supply the unit that follows
// it: a percent sign, cups or points. Only a score of exactly 1 gives "cup"; 0 and 2 give "cups".
std::string shareText(int l, const RankedUserModel& row) {
    const std::string position = std::to_string(row.pos);
    const std::string start = "the position " + position + " in the " + tab(l).caption +
                              " score list, with " + ReplyValue::numberText(row.score);
    if (l == PRO_TAB) {
        return "I'm currently at " + start + "% PRO ranking on Zulmo Quiz!";
    }
    if (l == CUPS_TAB) {
        return "I've reached " + start + " cup" + (row.score == 1 ? "" : "s") + " on Zulmo Quiz!";
    }
    return "I've reached " + start + " points on Zulmo Quiz!";
}

}  // namespace

std::string TopPlayersSection::actionOf(int l) {
    return tab(l).action;
}

std::string TopPlayersSection::titleOf(int l) {
    return tab(l).title;
}

std::string TopPlayersSection::captionOf(int l) {
    return tab(l).caption;
}

void TopPlayersSection::onInit() {
    rect_ = ListScreen::listRect(LIST_TOP);
    canvas_ = ListScreen::openCanvas(*this);
    drawTabs();
    canvas_->unlock();
    const double titleX = std::trunc((CORE::stageWidthDef() - TITLE_WIDTH) / 2);
    title_ = TextFieldMobile::setText(this, "frame-title", titleOf(1), TITLE_WIDTH, TITLE_HEIGHT,
                                      titleX, TITLE_TOP);
    ListScreen::drawOnlinePlayers(*this);
    addEventListener(EVENT_TRANSITION_IN_COMPLETE, this, &TopPlayersSection::onArrived);
}

void TopPlayersSection::drawTabs() {
    PointM place = PointM(0, 0, TAB_WIDTH, ListScreen::BOTTOM_HEIGHT).alignBottom();
    // Centres the row of tabs: five of 64 units take 320, so a stage 360 units wide starts them at
    // 20.
    place.setX(std::trunc((CORE::stageWidthDef() - TABS * TAB_WIDTH) / 2));
    for (int l = 1; l <= TABS; ++l) {
        // The tab number is captured by value, because the loop variable is gone by the time a
        // button is pressed. The last argument is true for tab 1 alone, the tab a first arrival
        // loads.
        canvas_->createSheetButtonP(
            place, *tab(l).up, *tab(l).down, [this, l](const EventData&) { changeList(l); }, {},
            true, TAB_GROUP, l == 1);
        place.add(TAB_WIDTH);
    }
}

void TopPlayersSection::onTransitionIn() {
    slideIn();
}

void TopPlayersSection::onArrived(rt::Event&) {
    items_ = CentralEventSystem::singleton().listen(ZulmoEvent::ITEM_SELECTED, this,
                                                    &TopPlayersSection::onItemSelected);
    // On a return currList_ already equals the tab asked for, so without the forced load
    // changeList would stop at its first check and send nothing.
    changeList(currList_ == 0 ? 1 : currList_, true);
}

void TopPlayersSection::onTransitionOut() {
    items_.reset();
    // A reply that comes after leaving is dropped; the next entry asks again.
    course_.end();
    slideOut();
}

void TopPlayersSection::changeList(int l, bool forceLoad) {
    if (l == currList_ && !forceLoad) {
        return;
    }
    currList_ = l;
    // Recorded before the request, which sends this action and whose reply is matched against it.
    currAction_ = actionOf(l);
    request();
    course_.wait([this] { retry(); });
}

void TopPlayersSection::request() {
    course_.request(ZulmoEvent::GET_GLOBAL_RANKING, currAction_,
                    {{"id_user", MainModel::instance().userModel->id}, {"limit", LIMIT}}, this,
                    &TopPlayersSection::onRanking);
}

void TopPlayersSection::retry() {
    ListScreen::showWaiting();
    request();
}

void TopPlayersSection::onRanking(ZulmoEvent& event) {
    // The league shares the reply type, and a tab left before its reply came is stale.
    if (event.action != currAction_) {
        return;
    }
    // The title changes with the reply and not with the press, so the old title stays above the
    // old rows while the new table is awaited.
    title_->setText(titleOf(currList_));
    course_.end();
    showRows(event);
    MainModel::loading().hide();
    showHintOnce();
}

void TopPlayersSection::showRows(const ZulmoEvent& reply) {
    std::vector<EventData> records;
    for (RankedUserModel& row : RankingRows::ofTable(reply.values(), currList_ == PRO_TAB)) {
        records.emplace_back(std::make_shared<RankedUserModel>(std::move(row)));
    }
    // The previous list must leave the display before list_ is replaced, or it would stay on
    // screen beneath the new one.
    if (list_) {
        removeChild(list_.get());
    }
    list_ =
        rt::make<ZulmoList>(std::move(records), ItemRendererClass::of<RankListItemRender>(), rect_);
    addChild(list_);
}

void TopPlayersSection::showHintOnce() {
    // A score of 999 shows the hint and 1000 does not. The flag is set only when the hint is shown
    // and is not cleared on leaving, so it appears at most once for this screen object.
    if (msgShown_ || MainModel::instance().userModel->score >= HINT_BELOW) {
        return;
    }
    msgShown_ = true;
    MainModel::notify(MainModel::instance().getText(HINT_TEXT), 1);
}

void TopPlayersSection::onItemSelected(ItemEvent& event) {
    const auto row = RankedUserModel::from(event.data);
    if (!row) {
        return;
    }
    MainModel::instance().facebook->share(SHARE_NAME, captionOf(currList_),
                                          shareText(currList_, *row));
}
