/*
 * Loads a friends list through two chained requests and shows it as a touch list. onInit signs in,
 * the login result triggers the friends query, and the answer becomes sorted entries kept in
 * dataProvider_. Those entries outlive the list built from them, which is dropped after the
 * slide-out and rebuilt on a return.
 */
#include "view/sections/friends/FacebookSection.h"

#include <algorithm>

#include "controllers/FacebookController.h"
#include "framework/CORE.h"
#include "framework/ILoading.h"
#include "framework/NameOrder.h"
#include "model/MainModel.h"
#include "model/ReplyValue.h"
#include "view/sections/friends/FriendsFrame.h"
#include "view/sections/friends/FriendsListItemRender.h"

namespace {

using json = nlohmann::json;

// An absent or null member becomes an empty string, so byName can read the name without checking
// for it.
json entryOf(const json& item) {
    const json* name = ReplyValue::member(item, "name");
    const json* id = ReplyValue::member(item, "id");
    return json{{"name", name && !name->is_null() ? ReplyValue::toText(*name) : ""},
                {"id", id && !id->is_null() ? ReplyValue::toText(*id) : ""}};
}

bool byName(const json& a, const json& b) {
    return nameBefore(a["name"].get<std::string>(), b["name"].get<std::string>());
}

}  // namespace

FacebookSection::~FacebookSection() = default;

void FacebookSection::onInit() {
    fb_ = MainModel::instance().facebook.get();
    canvas_ = rt::make<CanvasControl>(CORE::stageWidthDevice(), CORE::stageHeightDevice());
    addChild(canvas_);
    canvas_->lock();
    listPos_ = FriendsFrame::build(*this, *canvas_, FriendsFrame::Tab::SOCIAL, GIVE_UP_TICK);
    canvas_->unlock();
    addEventListener(EVENT_TRANSITION_OUT_COMPLETE, this, &FacebookSection::onLeft);
    subscription_ = fb_->loginResult.add([this](const json& profile) { loginResult(profile); });
    fb_->login();
}

void FacebookSection::loginResult(const json&) {
    // One connection serves both stages: the login one ends before the next begins, so a later
    // login result cannot ask for the friends again.
    subscription_.disconnect();
    subscription_ = fb_->requestResult.add([this](const json& result) { requestResult(result); });
    fb_->getFriends();
}

void FacebookSection::requestResult(const json& result) {
    subscription_.disconnect();
    std::vector<json> entries;
    const json* data = ReplyValue::member(result, "data");
    if (data && data->is_array()) {
        for (const json& item : *data) {
            entries.push_back(entryOf(item));
        }
    }
    std::stable_sort(entries.begin(), entries.end(), byName);
    // Without a data array this still stores an empty vector, so the overlay is hidden and an
    // empty list is built.
    dataProvider_.emplace(entries.begin(), entries.end());
    buildList();
}

void FacebookSection::buildList() {
    MainModel::loading().hide();
    removeList();
    list_ = rt::make<ZulmoList>(*dataProvider_, ItemRendererClass::of<FriendsListItemRender>(),
                                listPos_);
    listSelected_ =
        list_->listen(TouchListItemEvent::ITEM_SELECTED, this, &FacebookSection::onItemSelected);
    addChild(list_);
}

void FacebookSection::removeList() {
    if (!list_) {
        return;
    }
    // The selection handler is dropped while the list it was registered on still exists.
    listSelected_.reset();
    removeChild(list_.get());
    list_ = nullptr;
}

void FacebookSection::onItemSelected(TouchListItemEvent& event) {
    const auto* entry = event.renderer ? std::get_if<json>(&event.renderer->data()) : nullptr;
    if (!entry) {
        return;
    }
    fb_->request(ReplyValue::toInt((*entry)["id"]), MainModel::instance().getText(INVITE_TEXT));
}

void FacebookSection::onTransitionIn() {
    // On the first showing there may be no entries yet; requestResult then builds the list when
    // they come.
    if (dataProvider_) {
        buildList();
    }
    slideIn();
}

void FacebookSection::onTransitionOut() {
    slideOut();
}

// Runs once the slide-out is complete, so the rows stay visible while the screen moves away.
void FacebookSection::onLeft(rt::Event&) {
    removeList();
}
