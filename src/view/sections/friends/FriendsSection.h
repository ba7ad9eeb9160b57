#pragma once
// The "friends" screen, the contacts tab of the friends frame: it lists nothing and requests
// nothing, so its overlay gives up on the first showing unless the player leaves earlier.

#include "framework/CanvasControl.h"
#include "framework/PointM.h"
#include "framework/Section.h"

class FriendsSection : public Section {
  public:
    /// The watchdog tick of the give-up: 7 seconds after the overlay showed.
    static constexpr int GIVE_UP_TICK = 6;

    const PointM& listPos() const { return listPos_; }

  protected:
    void onInit() override;
    void onTransitionIn() override;
    void onTransitionOut() override;

  private:
    rt::Ref<CanvasControl> canvas_;
    PointM listPos_;
};
