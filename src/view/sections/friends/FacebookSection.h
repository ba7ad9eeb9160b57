#pragma once
// The "facebook" screen, the social-network tab of the friends frame: signs in to the social
// network and asks for the friends once a run, lists them by name, and opens the invite
// dialog on a hold of a row. Without an answer the overlay gives up and returns home.

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/CanvasControl.h"
#include "framework/EventData.h"
#include "framework/PointM.h"
#include "framework/Section.h"
#include "runtime/core/Registration.h"
#include "runtime/core/Signal.h"
#include "touchlist/TouchListItemEvent.h"
#include "touchlist/ZulmoList.h"

class FacebookController;

class FacebookSection : public Section {
  public:
    /// The watchdog tick of the give-up: 9 seconds after the overlay showed.
    static constexpr int GIVE_UP_TICK = 8;
    /// Text 1: "Hi! Come join me at Zulmo Quiz!".
    static constexpr int INVITE_TEXT = 1;

    ~FacebookSection() override;

    /// The friend entries {name, id} sorted by name regardless of case; none until the friends
    /// result has come.
    const std::optional<std::vector<EventData>>& dataProvider() const { return dataProvider_; }
    ZulmoList* list() const { return list_.get(); }
    const PointM& listPos() const { return listPos_; }

  protected:
    void onInit() override;
    void onTransitionIn() override;
    void onTransitionOut() override;

  private:
    void loginResult(const nlohmann::json& profile);
    void requestResult(const nlohmann::json& result);
    void buildList();
    void removeList();
    void onItemSelected(TouchListItemEvent& event);
    void onLeft(rt::Event& event);

    rt::Ref<CanvasControl> canvas_;
    rt::Ref<ZulmoList> list_;
    rt::Registration listSelected_;
    PointM listPos_;
    FacebookController* fb_ = nullptr;
    std::optional<std::vector<EventData>> dataProvider_;
    rt::ScopedConnection subscription_;
};
