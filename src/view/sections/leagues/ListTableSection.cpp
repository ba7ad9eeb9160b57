/*
 * Fetches the league ranking each time the screen has slid in and shows it as a list whose rows
 * can be shared. onInit() draws the fixed art once; onArrived() starts listening, sends the
 * request and starts the wait. onRanking() ends that course and puts a new list in place of the
 * old one, or the wait runs out and leads home. onTransitionOut() drops the listeners, so replies
 * and selections count only while the screen is in.
 */
#include "view/sections/leagues/ListTableSection.h"

#include <cmath>
#include <memory>

#include "controllers/FacebookController.h"
#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "framework/ILoading.h"
#include "framework/SectionDirection.h"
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

// Layout in design units.
constexpr int TITLE_TOP = 53;
constexpr int LIST_TOP = 81;

}  // namespace

void ListTableSection::onInit() {
    user_ = MainModel::instance().userModel;
    rect_ = ListScreen::listRect(LIST_TOP);
    canvas_ = ListScreen::openCanvas(*this);
    canvas_->drawSheetP(PointM(0, TITLE_TOP).centerX(R::labelMyLeague), R::labelMyLeague);
    drawButtons();
    // openCanvas() returns the canvas locked, so this follows the last art drawn on it. The strip
    // is a child of the screen, added after the canvas and so above it.
    canvas_->unlock();
    ListScreen::drawOnlinePlayers(*this);
    addEventListener(EVENT_TRANSITION_IN_COMPLETE, this, &ListTableSection::onArrived);
}

void ListTableSection::drawButtons() {
    PointM place = ListScreen::bottomPair();
    // This screen's own half is plain art in its pressed look; only the other half is a button.
    // add() then moves the same point 159 to the right for it.
    canvas_->drawSheetP(place, R::MyLeagueBtnContactsDown);
    place.add(ListScreen::BUTTON_WIDTH);
    canvas_->createSheetButtonP(
        place, R::MyLeagueBtnAddUp, R::MyLeagueBtnAddDown,
        [](const EventData&) { CORE::gotoSection("leaguesUsers", SectionDirection::LEFT); });
}

void ListTableSection::onTransitionIn() {
    slideIn();
}

void ListTableSection::onArrived(rt::Event&) {
    CentralEventSystem& bus = CentralEventSystem::singleton();
    // The bus is shared by the whole program, so the handle is kept only from arrival until
    // leaving.
    items_ = bus.listen(ZulmoEvent::ITEM_SELECTED, this, &ListTableSection::onItemSelected);
    course_.request(ZulmoEvent::GET_GLOBAL_RANKING, ACTION,
                    {{"id_user", user_->id}, {"limit", LIMIT}}, this, &ListTableSection::onRanking);
    course_.waitToGiveUp();
}

void ListTableSection::onTransitionOut() {
    items_.reset();
    // A reply that comes after leaving is dropped; the next entry asks again.
    course_.end();
    slideOut();
}

void ListTableSection::onRanking(ZulmoEvent& event) {
    // The top players' tables come under the same type.
    if (event.action != ACTION) {
        return;
    }
    course_.end();
    std::vector<EventData> records;
    // Each row moves into a shared record of its own, the form in which the list takes its data.
    // An empty reply gives an empty list, not the give-up.
    for (RankedUserModel& row : RankingRows::ofLeague(event.values())) {
        records.emplace_back(std::make_shared<RankedUserModel>(std::move(row)));
    }
    // The list of an earlier visit stays up until new rows are here; without this the new one
    // would lie on top of it.
    if (list_) {
        removeChild(list_.get());
    }
    list_ =
        rt::make<ZulmoList>(std::move(records), ItemRendererClass::of<RankListItemRender>(), rect_);
    addChild(list_);
    // end() drops the wait's callback but does not hide the overlay.
    MainModel::loading().hide();
}

void ListTableSection::onItemSelected(ItemEvent& event) {
    // Null when the selected item carries no ranked user; such a selection shares nothing.
    const auto row = RankedUserModel::from(event.data);
    if (!row) {
        return;
    }
    MainModel::instance().facebook->share("Zulmo Quiz", "Zulmo Highscore",
                                          "I've reached the position " + std::to_string(row->pos) +
                                              " with " + ReplyValue::numberText(row->score) +
                                              " points on Zulmo Quiz.");
}
