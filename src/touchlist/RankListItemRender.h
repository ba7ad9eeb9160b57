#pragma once
// The row of every ranking list: position, a dark disc with the level (tables) or the correct
// answers out of answers (round rankings), the name and the score; the signed-in player's own
// row is green with white text, and holding it raises "ITEM_SELECTED" with its record.

#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "touchlist/TouchListItemRendererUser.h"

class RankListItemRender : public TouchListItemRendererUser {
  public:
    /// Row size in device units: 36 × 300 design units.
    static int _height();
    static int _width();

    RankListItemRender();

    /// On the own row: a blue highlight and "ITEM_SELECTED" on the bus; nothing elsewhere.
    /// The row is never armed, so a ranking list raises no "itemSelected".
    void selectItem() override;

    const rt::TextField* txtPos() const { return txtPos_.get(); }
    const rt::TextField* txtInfo() const { return txtInfo_.get(); }
    const rt::TextField* txtLevel() const { return txtLevel_.get(); }
    const rt::TextField* txtName() const { return txtName_.get(); }
    const rt::TextField* txtPoints() const { return txtPoints_.get(); }

  protected:
    void createChildren() override;
    void draw() override;

  private:
    static void show(rt::TextField& field, const std::string& text, std::uint32_t color,
                     bool bold = false);
    static void show(rt::TextField& field, const std::string& text);

    rt::Ref<rt::Shape> disc_;
    rt::Ref<rt::TextField> txtPos_;
    rt::Ref<rt::TextField> txtInfo_;
    rt::Ref<rt::TextField> txtLevel_;
    rt::Ref<rt::TextField> txtName_;
    rt::Ref<rt::TextField> txtPoints_;
};
