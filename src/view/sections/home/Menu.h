#pragma once
// The home carousel of the three game modes. Its vertical centre is the band's centre; a
// MENU_SWIPE slides the selected item to the middle. Swipes over the band are recognised here
// and handed to whoever listens to gesture().swiped.

#include <array>

#include "framework/ItemEvent.h"
#include "runtime/core/Registration.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/SwipeGesture.h"
#include "view/sections/home/ItemMenu.h"

class Menu : public rt::Sprite {
  public:
    static constexpr double SLIDE_SECONDS = 0.65;
    /// Height of the carousel's band in design units.
    static constexpr int BAND_HEIGHT = 150;
    /// The shortest swipe, in design units.
    static constexpr int SWIPE_DISTANCE = 30;
    static constexpr int ITEMS = 3;

    Menu();
    ~Menu() override;

    /// The selected item, 1 to 3.
    int activeItem() const { return item_; }
    /// The slide step in device units.
    int offset() const { return offset_; }
    /// The item with id 1 to 3.
    const ItemMenu& itemAt(int id) const { return *items_.at(static_cast<std::size_t>(id - 1)); }
    rt::SwipeGesture& gesture() { return *gesture_; }

  private:
    void onMenuSwipe(ItemEvent& event);

    int offset_;
    int item_ = 2;
    rt::Ref<rt::Sprite> itemsContainer_;
    std::array<rt::Ref<ItemMenu>, ITEMS> items_;
    rt::Ref<rt::SwipeGesture> gesture_;
    rt::Registration menuSwipe_;
};
