#pragma once
// The "leagues" screen: the league table among the player's friends, up to 20 rows in reply
// order, with sharing from the own row and the way to the users list. Only the reply to its
// own request is taken, and only while the screen is shown.

#include <string>

#include "framework/CanvasControl.h"
#include "framework/PointM.h"
#include "framework/Section.h"
#include "model/UserModel.h"
#include "touchlist/ZulmoList.h"
#include "view/sections/leagues/ListScreen.h"

class ItemEvent;
class ZulmoEvent;

class ListTableSection : public Section {
  public:
    static constexpr int LIMIT = 20;
    static inline const std::string ACTION = "getRankTableFriends";

    /// The list shown, none before the first reply.
    ZulmoList* list() const { return list_.get(); }
    CanvasControl* canvas() const { return canvas_.get(); }

  protected:
    void onInit() override;
    void onTransitionIn() override;
    void onTransitionOut() override;

  private:
    void drawButtons();
    void onArrived(rt::Event& event);
    void onRanking(ZulmoEvent& event);
    void onItemSelected(ItemEvent& event);

    rt::Ref<UserModel> user_;
    PointM rect_;
    rt::Ref<CanvasControl> canvas_;
    rt::Ref<ZulmoList> list_;
    rt::Registration items_;
    ListCourse course_;
};
