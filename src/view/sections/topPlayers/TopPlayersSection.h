#pragma once
// The "topplayers" screen: five global ranking tables behind five tabs, up to 50 rows each.
// Every entry asks again for the tab last shown; a hold on the player's own row shares the
// position. Only a reply to the tab being waited for is taken, and only while the screen is
// shown, so a late or stale reply never touches another screen or another tab.

#include <string>

#include "framework/CanvasControl.h"
#include "framework/PointM.h"
#include "framework/Section.h"
#include "runtime/display/TextField.h"
#include "touchlist/ZulmoList.h"
#include "view/sections/leagues/ListScreen.h"

class ItemEvent;
class ZulmoEvent;

class TopPlayersSection : public Section {
  public:
    static constexpr int LIMIT = 50;
    static constexpr int TABS = 5;
    /// Text 36: "Long press to share your score...".
    static constexpr int HINT_TEXT = 36;
    /// Players below this total score see the hint.
    static constexpr int HINT_BELOW = 1000;
    static inline const std::string SHARE_NAME = "Zulmo Quiz";

    /// The tab's action, title and share caption; tabs are 1 to 5.
    static std::string actionOf(int tab);
    static std::string titleOf(int tab);
    static std::string captionOf(int tab);

    /// Selects tab `l`; the tab already shown only when `forceLoad`.
    void changeList(int l, bool forceLoad = false);

    int currList() const { return currList_; }
    const std::string& currAction() const { return currAction_; }
    bool msgShown() const { return msgShown_; }
    const rt::TextField& title() const { return *title_; }
    /// The list shown, none before the first reply.
    ZulmoList* list() const { return list_.get(); }
    CanvasControl* canvas() const { return canvas_.get(); }

  protected:
    void onInit() override;
    void onTransitionIn() override;
    void onTransitionOut() override;

  private:
    void drawTabs();
    void request();
    void retry();
    void onArrived(rt::Event& event);
    void onRanking(ZulmoEvent& event);
    void showRows(const ZulmoEvent& reply);
    void showHintOnce();
    void onItemSelected(ItemEvent& event);

    int currList_ = 0;
    std::string currAction_;
    bool msgShown_ = false;
    PointM rect_;
    rt::Ref<CanvasControl> canvas_;
    rt::Ref<rt::TextField> title_;
    rt::Ref<ZulmoList> list_;
    rt::Registration items_;
    /// Between a request and its reply or the screen's exit.
    ListCourse course_;
};
