#pragma once
// The "leaguesUsers" screen: every user sorted by name, each with a plus toggle that adds the
// user to the player's friends or removes the user from them. The list is dropped at every
// exit; a reply that comes after leaving is dropped too.

#include <string>

#include "framework/CanvasControl.h"
#include "framework/PointM.h"
#include "framework/Section.h"
#include "model/UserModel.h"
#include "touchlist/ZulmoList.h"
#include "view/sections/leagues/ListScreen.h"

class ItemEvent;
class ZulmoEvent;

class ListUsersSection : public Section {
  public:
    /// The list shown, none before the reply of this visit.
    ZulmoList* list() const { return list_.get(); }
    CanvasControl* canvas() const { return canvas_.get(); }

  protected:
    void onInit() override;
    void onTransitionIn() override;
    void onTransitionOut() override;

  private:
    void drawButtons();
    void onArrived(rt::Event& event);
    void onLeft(rt::Event& event);
    void onUsers(ZulmoEvent& event);
    void onFriendAdd(ItemEvent& event);
    void onFriendRemove(ItemEvent& event);
    void sendFriendChange(const std::string& action, const ItemEvent& event);
    void onFriendStatusDone(ZulmoEvent& event);

    rt::Ref<UserModel> user_;
    PointM rect_;
    rt::Ref<CanvasControl> canvas_;
    rt::Ref<ZulmoList> list_;
    rt::Registration friendAdd_;
    rt::Registration friendRemove_;
    /// Heard from a friend change until its first reply.
    rt::Registration friendStatus_;
    ListCourse course_;
};
