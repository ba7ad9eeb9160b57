/*
 * Draws the fixed part of the screen in onInit and fetches the list anew on each visit. onArrived
 * asks for the users once the slide in is complete, onUsers turns the reply into sorted rows and a
 * new list, and onLeft takes the list away when the slide out is complete. The rows' friend
 * changes come in over the central bus and both kinds go out through sendFriendChange. course_
 * ties the request to the visit, so both the reply and leaving end it.
 */
#include "view/sections/leagues/ListUsersSection.h"

#include <algorithm>
#include <memory>

#include "events/ZulmoEvent.h"
#include "framework/CORE.h"
#include "framework/CanvasControl.h"
#include "framework/CentralEventSystem.h"
#include "framework/ILoading.h"
#include "framework/NameOrder.h"
#include "framework/SectionDirection.h"
#include "init/resources/R.h"
#include "model/MainModel.h"
#include "model/RankingRows.h"
#include "model/UserModel.h"
#include "services/APICall.h"
#include "touchlist/ZulmoList.h"
#include "view/sections/leagues/LeagueListItemRender.h"
#include "view/sections/leagues/ListScreen.h"

namespace {

// Layout in design units.
// The title stands where the league screen has its own, clear of the list.
constexpr int TITLE_TOP = 53;
constexpr int LIST_TOP = 84;

}  // namespace

void ListUsersSection::onInit() {
    user_ = MainModel::instance().userModel;
    rect_ = ListScreen::listRect(LIST_TOP);
    canvas_ = ListScreen::openCanvas(*this);
    canvas_->drawSheetP(PointM(0, TITLE_TOP).centerX(R::labelFriendsTitle), R::labelFriendsTitle);
    drawButtons();
    canvas_->unlock();
    ListScreen::drawOnlinePlayers(*this);
    CentralEventSystem& bus = CentralEventSystem::singleton();
    friendAdd_ = bus.listen(ZulmoEvent::FRIEND_ADD, this, &ListUsersSection::onFriendAdd);
    friendRemove_ = bus.listen(ZulmoEvent::FRIEND_REMOVE, this, &ListUsersSection::onFriendRemove);
    addEventListener(EVENT_TRANSITION_IN_COMPLETE, this, &ListUsersSection::onArrived);
    addEventListener(EVENT_TRANSITION_OUT_COMPLETE, this, &ListUsersSection::onLeft);
}

void ListUsersSection::drawButtons() {
    PointM place = ListScreen::bottomPair();
    canvas_->createSheetButtonP(
        place, R::MyLeagueBtnContactsUp, R::MyLeagueBtnContactsDown,
        [](const EventData&) { CORE::gotoSection("leagues", SectionDirection::RIGHT); });
    // The second place holds a plain picture in its Down art, with no handler, so pressing it does
    // nothing.
    place.add(ListScreen::BUTTON_WIDTH);
    canvas_->drawSheetP(place, R::MyLeagueBtnAddDown);
}

void ListUsersSection::onTransitionIn() {
    slideIn();
}

void ListUsersSection::onArrived(rt::Event&) {
    course_.request(ZulmoEvent::GET_USERS, "getUsersList", {{"id_user", user_->id}}, this,
                    &ListUsersSection::onUsers);
    course_.waitToGiveUp();
}

void ListUsersSection::onTransitionOut() {
    // Ended before the slide starts, so a reply that comes during the slide does not build a list
    // on a departing screen.
    course_.end();
    slideOut();
}

void ListUsersSection::onLeft(rt::Event&) {
    if (list_) {
        removeChild(list_.get());
        list_ = nullptr;
    }
}

void ListUsersSection::onUsers(ZulmoEvent& event) {
    course_.end();
    std::vector<std::shared_ptr<nlohmann::json>> users;
    for (const nlohmann::json& row : ListScreen::rowsOf(event)) {
        // Held by shared pointer, so the sort below moves pointers and not JSON objects, and the
        // list's items share these same objects.
        users.push_back(std::make_shared<nlohmann::json>(
            nlohmann::json{{"id", RankingRows::listField(row, "id_user")},
                           {"name", RankingRows::listName(row)},
                           {"isFriend", RankingRows::listField(row, "isFriend")}}));
    }
    // Stable, so users with equal names keep the order of the reply. The name must be a JSON
    // string here, as get throws on another type.
    std::stable_sort(users.begin(), users.end(), [](const auto& a, const auto& b) {
        return nameBefore((*a)["name"].template get<std::string>(),
                          (*b)["name"].template get<std::string>());
    });
    // The old list is detached before list_ is overwritten; otherwise it would stay a child
    // beneath the new one.
    if (list_) {
        removeChild(list_.get());
    }
    list_ = rt::make<ZulmoList>(std::vector<EventData>(users.begin(), users.end()),
                                ItemRendererClass::of<LeagueListItemRender>(), rect_);
    addChild(list_);
    MainModel::loading().hide();
}

void ListUsersSection::onFriendAdd(ItemEvent& event) {
    sendFriendChange("addFriend", event);
}

void ListUsersSection::onFriendRemove(ItemEvent& event) {
    sendFriendChange("removeFriend", event);
}

// The row has shown the change already; the reply is awaited but not read.
void ListUsersSection::sendFriendChange(const std::string& action, const ItemEvent& event) {
    // The event has to carry the friend's id as an int; with another kind of data get_if gives
    // null and no request goes out.
    const int* id = std::get_if<int>(&event.data);
    if (!id) {
        return;
    }
    MainModel::API->call(ZulmoEvent::FRIEND_STATUS_DONE, action,
                         {{"id_user", user_->id}, {"id_friend", *id}});
    // One registration serves overlapping changes: after two quick toggles the second finds it
    // active, the first reply closes it and the second reply goes unheard.
    if (!friendStatus_.active()) {
        friendStatus_ = CentralEventSystem::singleton().listen(
            ZulmoEvent::FRIEND_STATUS_DONE, this, &ListUsersSection::onFriendStatusDone);
    }
}

void ListUsersSection::onFriendStatusDone(ZulmoEvent&) {
    friendStatus_.reset();
}
