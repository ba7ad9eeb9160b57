#pragma once
// The row of the users list: the user's name and a plus toggle. A tap on the plus makes the
// user a friend (green tint, "FRIEND_ADD"), a tap on the pressed plus undoes it (red tint,
// "FRIEND_REMOVE"). The state lives in the shared record, so a recycled row shows it again.

#include <nlohmann/json.hpp>

#include <memory>

#include "runtime/display/InputEvents.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "touchlist/TouchListItemRenderer.h"

class LeagueListItemRender : public TouchListItemRenderer {
  public:
    /// Row size in device units: 36 × 300 design units.
    static int _height();
    static int _width();

    LeagueListItemRender();

    /// A hold does nothing on this row.
    void selectItem() override {}

    /// The record {id, name, isFriend}, or null.
    std::shared_ptr<nlohmann::json> record() const;
    const rt::TextField* txtName() const { return txtName_.get(); }
    rt::Sprite* upState() const { return upState_.get(); }
    rt::Sprite* downState() const { return downState_.get(); }

  protected:
    void createChildren() override;
    void draw() override;

  private:
    static rt::Ref<rt::Sprite> picture(const rt::Ref<rt::BitmapData>& pixels);
    bool isFriend() const;
    void showState(bool befriended);
    void onAdd(rt::MouseEvent& event);
    void onRemove(rt::MouseEvent& event);

    rt::Ref<rt::TextField> txtName_;
    rt::Ref<rt::Sprite> upState_;
    rt::Ref<rt::Sprite> downState_;
};
