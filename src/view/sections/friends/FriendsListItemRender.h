#pragma once
// One row of the social-network friends list: the friend's name and a plus button that only
// shows its pressed look. The whole row takes presses; a hold highlights it in green.

#include "framework/MenuButtonSprite.h"
#include "runtime/display/TextField.h"
#include "touchlist/TouchListItemRenderer.h"

class FriendsListItemRender : public TouchListItemRenderer {
  public:
    /// Row size in device units: 36 × 300 design units.
    static int _height();
    static int _width();

    FriendsListItemRender();

    void selectItem() override;

    const rt::TextField* textField() const { return textField_.get(); }
    MenuButtonSprite* plus() const { return plus_.get(); }

  protected:
    void createChildren() override;
    void draw() override;

  private:
    rt::Ref<rt::TextField> textField_;
    rt::Ref<MenuButtonSprite> plus_;
};
