#include "view/sections/home/Menu.h"

#include "events/ZulmoEvent.h"
#include "framework/Box.h"
#include "framework/CORE.h"
#include "framework/CentralEventSystem.h"
#include "framework/Device.h"
#include "runtime/core/Tween.h"
#include "view/components/Motion.h"

namespace {

struct ItemRow {
    const char* picture;
    double scaleDivisor;
    /// Place as a fraction of the stage width.
    double place;
};

constexpr ItemRow ITEM_ROWS[Menu::ITEMS] = {
    {"playPassBG.png", 4, 0},
    {"PlayGameBG.png", 2, 0.5},
    {"warmUpBG.png", 4, 1},
};

}  // namespace

// Half the stage width in device units brings any item to the middle on every screen shape.
Menu::Menu()
    : offset_(static_cast<int>(CORE::stageWidthDevice() / 2)),
      itemsContainer_(rt::make<rt::Sprite>()) {
    const double width = CORE::stageWidthDevice();
    const double band = BAND_HEIGHT * Device::f;
    // The surface spans every position the carousel slides to, so a swipe may start anywhere
    // on the band; the band's mask cuts off the rest.
    auto surface = rt::make<Box>(width + 2 * offset_, band, 0, 0);
    surface->setPosition(-offset_, -band / 2);
    addChild(surface);
    addChild(itemsContainer_);
    for (int i = 0; i < ITEMS; ++i) {
        const ItemRow& row = ITEM_ROWS[i];
        items_[i] = rt::make<ItemMenu>(i + 1, row.picture, Device::f / row.scaleDivisor);
        items_[i]->setX(width * row.place);
        itemsContainer_->addChild(items_[i]);
    }
    gesture_ = rt::make<rt::SwipeGesture>(*this, SWIPE_DISTANCE * Device::fratio);
    menuSwipe_ =
        CentralEventSystem::singleton().listen(ZulmoEvent::MENU_SWIPE, this, &Menu::onMenuSwipe);
}

Menu::~Menu() {
    Motion::kill(*this);
}

void Menu::onMenuSwipe(ItemEvent& event) {
    const int* selected = std::get_if<int>(&event.data);
    if (!selected) {
        return;
    }
    item_ = *selected;
    Motion::kill(*this);
    rt::TweenOptions options;
    options.ease = rt::Ease::CubicOut;
    Motion::x(*this, -(item_ - 2) * offset_, SLIDE_SECONDS, std::move(options));
}
